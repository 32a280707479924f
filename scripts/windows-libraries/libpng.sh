source_package=libpng1.6
needs=(zlib)
host_tools=(cmake ninja)

build_library() {
  cmake_library "$1" -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$prefix"
}
