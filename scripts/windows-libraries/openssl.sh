source_package=openssl
host_tools=(perl make)

build_library() {
  cd "$1"
  ./Configure mingw64 shared no-tests --cross-compile-prefix=$triple- \
    --prefix="$prefix" --libdir=lib CC=gcc-posix CXX=g++-posix
  make -j "$jobs" build_libs
  make install_dev install_runtime_libs DESTDIR="$stage"
}
