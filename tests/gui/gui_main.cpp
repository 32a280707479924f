// The window tests run on the offscreen platform, also when test discovery starts
// this program outside CTest's environment. VELTRANO_TEST_SCALE (1.25, 1.5, ...) gives
// the screen that display scale, by its dots per inch, as a desktop does.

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
  bool given = false;
  double scale = qEnvironmentVariable("VELTRANO_TEST_SCALE").toDouble(&given);
  if (!given) scale = 1;
  const QString programFolder = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
  QTemporaryFile screens(programFolder + QStringLiteral("/gui_tests-screens-XXXXXX.json"));
  screens.open();
  screens.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1,
                   "height": %2, "logicalDpi": %3, "logicalBaseDpi": 96, "dpr": 1}]})")
                    .arg(qRound(1920 * scale))
                    .arg(qRound(1080 * scale))
                    .arg(qRound(96 * scale))
                    .toUtf8());
  screens.flush();
  qputenv(
      "QT_QPA_PLATFORM",
      "offscreen:configfile=" + QDir::current().relativeFilePath(screens.fileName()).toLocal8Bit());
  veltrano::shell::SetUpScaling();
  QApplication application(argc, argv);
  veltrano::shell::SetUpToolkit(application);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
