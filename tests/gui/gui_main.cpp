// The window tests run on the offscreen platform, also when test discovery starts
// this program outside CTest's environment.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "shell/toolkit_setup.h"

int main(int argc, char** argv) {
  // A screen as large as a seller's, so that the main window fits on it. Its file lies
  // beside this program, in the build, whatever the current folder is, and is named from
  // the current folder: the platform's arguments are parted at colons, and a Windows path
  // holds one.
  const QString programFolder = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
  QTemporaryFile screens(programFolder + QStringLiteral("/gui_tests-screens-XXXXXX.json"));
  screens.open();
  screens.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1920, "height": 1080,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  screens.flush();
  qputenv(
      "QT_QPA_PLATFORM",
      "offscreen:configfile=" + QDir::current().relativeFilePath(screens.fileName()).toLocal8Bit());
  QApplication application(argc, argv);
  veltrano::shell::SetUpToolkit(application);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
