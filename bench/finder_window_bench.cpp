// finder_window_bench STORE TEXT: the find window over the products in the folder STORE,
// on the offscreen platform; searches TEXT (UTF-8) and prints when the first rows were
// in the list and when the search ended, its final count shown, from the click on "查找".

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <cstdio>

#include "finder/finder_window.h"
#include "platform/clock.h"
#include "platform/native_file_system.h"
#include "platform/stored_text.h"
#include "shell/toolkit_setup.h"

int main(int argc, char** argv) {
  using namespace veltrano;
  if (argc != 3) {
    std::fputs("usage: finder_window_bench STORE TEXT\n", stderr);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int toolkitArgumentCount = 1;
  QApplication application(toolkitArgumentCount, argv);
  shell::SetUpToolkit(application);
  platform::NativeFileSystem files;
  platform::SystemClock clock;
  const Store store{files, clock, platform::StoredFromUtf8(argv[1]) + platform::kPathSeparator};
  finder::OpenFinderWindow(store, [](const FoundHit&) { return HitState::There; });
  QWidget* window = QApplication::topLevelWidgets().front();
  if (!QTest::qWaitForWindowExposed(window)) return 1;
  window->findChild<QLineEdit*>("查找内容")->setText(QString::fromUtf8(argv[2]));
  const QAbstractItemModel* results = window->findChild<QTreeView*>("结果列表")->model();
  auto* button = window->findChild<QPushButton*>("查找按钮");

  QElapsedTimer clicked;
  double firstRows = -1;
  QObject::connect(results, &QAbstractItemModel::rowsInserted, [&] {
    if (firstRows < 0) firstRows = static_cast<double>(clicked.nsecsElapsed()) / 1e9;
  });
  // The window's own event loop runs meanwhile, as for a user; the end is looked for
  // whenever it has handled what was waiting.
  QEventLoop searching;
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                   [&] {
                     if (button->text() == QStringLiteral("查找")) searching.quit();
                   });
  clicked.start();
  QTest::mouseClick(button, Qt::LeftButton);
  searching.exec();
  const double end = static_cast<double>(clicked.nsecsElapsed()) / 1e9;
  std::printf("first rows after %.4f s, search ended after %.4f s, %d rows\n", firstRows, end,
              results->rowCount());
  window->close();
  return 0;
}
