source_package=zlib
host_tools=(cmake ninja)

build_library() {
  # Debian's source leaves out win32/, whose resource file holds only version texts.
  mkdir -p "$1/win32"
  echo 'STRINGTABLE { 1, "zlib" }' >"$1/win32/zlib1.rc"
  cmake_library "$1"
}
