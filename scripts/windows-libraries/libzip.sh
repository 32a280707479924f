source_package=libzip
needs=(zlib)
host_tools=(cmake ninja)

build_library() {
  # The library alone, over zlib's deflate: no other compression and no encryption back
  # end, so an entry packed another way or under a password is one it cannot read.
  cmake_library "$1" -DBUILD_SHARED_LIBS=ON -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DZLIB_ROOT="$prefix"
}
