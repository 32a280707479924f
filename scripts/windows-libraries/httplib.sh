# The header alone, and a pkg-config file that names what it is built with here.
source_package=cpp-httplib

build_library() {
  local version
  version=$(sed -n 's/^#define CPPHTTPLIB_VERSION "\(.*\)"/\1/p' "$1/httplib.h")
  install -D -m 644 "$1/httplib.h" "$stage$prefix/include/httplib.h"
  mkdir -p "$stage$prefix/lib/pkgconfig"
  cat >"$stage$prefix/lib/pkgconfig/cpp-httplib.pc" <<PC
prefix=$prefix
includedir=\${prefix}/include
Name: cpp-httplib
Description: A C++ header-only HTTP/HTTPS server and client library
Version: $version
Requires: openssl
Cflags: -I\${includedir} -DCPPHTTPLIB_OPENSSL_SUPPORT
Libs: -lws2_32 -lcrypt32
PC
}
