# What the recipes beside this file share. A recipe builds its library from the unpacked
# source given and installs it under "$stage$prefix"; the libraries it needs are already
# in $prefix. windows-deps sets:
#   prefix     the cache folder, where the library will lie and which its files name
#   stage      where it installs instead (DESTDIR), so that its files are known
#   build      an empty folder to build in
#   jobs, toolchain (the CMake toolchain file), triple
# A recipe declares, besides build_library: source_package, the Debian source it builds;
# needs, the layers it is built on; host_packages, the build machine's packages it uses;
# host_tools, the build machine's commands it runs (cmake_library runs cmake and ninja).
# The package of each and its version are part of the layer's key, as is the text of
# this file.

# Configures, builds and installs a CMake project for Windows.
cmake_library() {
  local source=$1
  shift
  cmake -S "$source" -B "$build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@"
  cmake --build "$build" -j "$jobs"
  DESTDIR="$stage" cmake --install "$build"
}
