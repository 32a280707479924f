# Core, Gui, Widgets and Test with the windows and offscreen platform plug-ins, the
# Windows styles and the GIF and ICO readers. Qt brings its own zlib, libpng, libjpeg,
# PCRE2, HarfBuzz and FreeType, so it needs none of the other libraries. The tools that
# run at build time are the build machine's own Qt of the same version.
source_package=qt6-base
host_packages=(qt6-base-dev-tools qt6-base-dev)

build_library() {
  cmake_library "$1" -DBUILD_SHARED_LIBS=ON \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF \
    -DFEATURE_dynamicgl=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_xml=OFF -DFEATURE_icu=OFF -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_testlib=ON
}
