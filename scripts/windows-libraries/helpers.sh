# What the recipes beside this file share. A recipe builds its library from the unpacked
# source given and installs it under "$stage$prefix"; the libraries it needs are already
# in $prefix. windows-deps sets:
#   prefix     the cache folder, where the library will lie and which its files name
#   stage      where it installs instead (DESTDIR), so that its files are known
#   build      an empty folder to build in
#   jobs, toolchain (the CMake toolchain file), triple
# The text of this file is part of every library's key.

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
