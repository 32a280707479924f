# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers (the POSIX
# threads flavour, for std::thread). Libraries are looked for only under the prefixes
# given in CMAKE_PREFIX_PATH / CMAKE_FIND_ROOT_PATH, never among the build machine's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads the prefixes' own .pc files alone.
list(TRANSFORM CMAKE_PREFIX_PATH APPEND /lib/pkgconfig OUTPUT_VARIABLE pkg_config_folders)
string(REPLACE ";" ":" pkg_config_folders "${pkg_config_folders}")
set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_folders}")
set(ENV{PKG_CONFIG_PATH} "")
