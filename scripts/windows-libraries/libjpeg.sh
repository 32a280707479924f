source_package=libjpeg-turbo
# Assembles the SIMD code.
host_packages=(nasm)
host_tools=(cmake ninja)

build_library() {
  cmake_library "$1" -DENABLE_SHARED=ON -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=OFF \
    -DCMAKE_ASM_NASM_COMPILER=nasm
}
