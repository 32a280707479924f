# Core, Gui, Widgets and Test with the windows and offscreen platform plug-ins, the
# Windows styles and the GIF and ICO readers. Qt brings its own zlib, libpng, libjpeg,
# PCRE2, HarfBuzz and FreeType, so it needs none of the other libraries. The tools that
# run at build time are the build machine's own Qt of the same version.
#
# Built for size, without the parts the program never shows (dialogs of files, fonts and
# colours, date and calendar widgets, graphics views, docks, style sheets, PDF, Markdown):
# a seller downloads every byte of it. FreeType stays: the offscreen platform of the
# tests draws text with it.
source_package=qt6-base
host_packages=(qt6-base-dev-tools qt6-base-dev)
host_tools=(cmake ninja)

build_library() {
  # The build machine's Qt lies in its multiarch folder, which its compiler names.
  local multiarch
  multiarch=$(gcc -print-multiarch)
  cmake_library "$1" -DBUILD_SHARED_LIBS=ON \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF \
    -DFEATURE_dynamicgl=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_xml=OFF -DFEATURE_icu=OFF -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_testlib=ON -DFEATURE_optimize_size=ON \
    -DFEATURE_filedialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_colordialog=OFF \
    -DFEATURE_errormessage=OFF -DFEATURE_wizard=OFF \
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_graphicsview=OFF \
    -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF -DFEATURE_toolbox=OFF \
    -DFEATURE_columnview=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF \
    -DFEATURE_splashscreen=OFF -DFEATURE_fontcombobox=OFF -DFEATURE_keysequenceedit=OFF \
    -DFEATURE_undocommand=OFF -DFEATURE_syntaxhighlighter=OFF -DFEATURE_style_stylesheet=OFF \
    -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF \
    -DFEATURE_textmarkdownwriter=OFF
}
