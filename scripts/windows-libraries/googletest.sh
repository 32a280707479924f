source_package=googletest
host_tools=(cmake ninja)

build_library() {
  cmake_library "$1" -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF
}
