// The window tests run on the offscreen platform, also when test discovery starts
// this program outside CTest's environment. VELTRANO_TEST_SCALE (1.25, 1.5, ...) gives
// the screen that display scale, by its dots per inch, as a desktop does; several scales
// ("1,2") give as many screens.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "shell/toolkit_setup.h"

int main(int argc, char** argv) {
  // Screens as large as a seller's, so that the main window fits on each, side by side:
  // one at each scale of VELTRANO_TEST_SCALE ("1,2"). Their file lies beside this program,
  // in the build, whatever the current folder is, and is named from the current folder:
  // the platform's arguments are parted at colons, and a Windows path holds one.
  QStringList scales = qEnvironmentVariable("VELTRANO_TEST_SCALE").split(u',', Qt::SkipEmptyParts);
  if (scales.isEmpty()) scales = {QStringLiteral("1")};
  QStringList screenList;
  int left = 0;
  for (const QString& given : scales) {
    const double scale = given.toDouble();
    screenList << QStringLiteral(R"({"name": "screen %1", "x": %2, "y": 0, "width": %3,
                   "height": %4, "logicalDpi": %5, "logicalBaseDpi": 96, "dpr": 1})")
                      .arg(screenList.size())
                      .arg(left)
                      .arg(qRound(1920 * scale))
                      .arg(qRound(1080 * scale))
                      .arg(qRound(96 * scale));
    left += qRound(1920 * scale);
  }
  const QString programFolder = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
  QTemporaryFile screens(programFolder + QStringLiteral("/gui_tests-screens-XXXXXX.json"));
  screens.open();
  screens.write(
      QStringLiteral(R"({"screens": [%1]})").arg(screenList.join(QStringLiteral(", "))).toUtf8());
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
