# ICU's libraries without their data, which icu-data makes smaller. The cross build
# takes its tools from a native build of the same source.
source_package=icu
# The native build is pinned to the machine's GCC: left to itself, configure takes clang
# where one is installed.
host_tools=(make gcc g++)

build_library() {
  local source=$1/source
  mkdir -p "$build/native" "$build/cross"
  cd "$build/native"
  "$source/configure" --disable-tests --disable-samples --disable-extras CC=gcc CXX=g++
  make -j "$jobs"
  cd "$build/cross"
  "$source/configure" --host=$triple --with-cross-build="$build/native" \
    --prefix="$prefix" --enable-shared --disable-static --disable-tests --disable-samples \
    --disable-extras --disable-tools --with-data-packaging=library \
    CC=$triple-gcc-posix CXX=$triple-g++-posix
  make -j "$jobs"
  make install DESTDIR="$stage"
  rm "$stage$prefix"/bin/icudt*.dll "$stage$prefix/lib/libicudt.dll.a"
}
