#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/start_program.h"
#include "gui/controls.h"
#include "gui/qt_printing.h"
#include "gui/waiting.h"
#include "plans/plan_window.h"
#include "platform/curl_http_transport.h"
#include "platform/curl_plain_fetch.h"
#include "platform/native_file_system.h"
#include "support/fake_clock.h"
#include "support/store_fixture.h"
#include "support/temp_folder.h"

namespace veltrano::testing {

// Answers the file dialogs of the menu "记录" in place of a user, with the paths set
// beforehand (an empty one cancels), and keeps what each dialog offered.
class AnsweredZipDialogs final : public app::ZipFileDialogs {
 public:
  QString ChooseZipToSave(QWidget*, const QString& title, const QString& suggested) override {
    asked << title + ": " + suggested;
    return saveAs;
  }
  QString ChooseZipToOpen(QWidget*, const QString& title, const QString& folder) override {
    asked << title + ": " + folder;
    return open;
  }

  QString saveAs;
  QString open;
  QStringList asked;
};

// A main window over a fresh run folder, closed after the test.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest() { std::filesystem::create_directory(StoragePath()); }

  void TearDown() override {
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Runs the program's own event loop, as main() does, until the program ends (0) or ten
  // seconds have passed (1). The limit ends with the loop: left armed, it would end the
  // loops of later tests in the same program, as under wine, where one program runs them
  // all.
  static int RunProgram() {
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    limit.start(10000);
    return QApplication::exec();
  }

  std::filesystem::path StoragePath() const { return runFolder_.path() / "baobeishuju"; }
  std::filesystem::path ProductPath(std::u8string_view id) const {
    return StoragePath() / std::filesystem::path(id);
  }

  // The windows fetch item pages and pictures with `itemPreview`, which outlives them.
  app::MainWindow* OpenMainWindow(const preview::ItemPreview& itemPreview) {
    mainWindow_ = app::StartProgram({store_, itemPreview}, zipDialogs_, runFolder_.text());
    mainWindow_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(mainWindow_));
    return mainWindow_;
  }
  app::MainWindow* OpenMainWindow() { return OpenMainWindow(itemPreview_); }

  // Opens the plan window from the main window's menu, with the mouse.
  plans::PlanWindow* OpenFromMenu() {
    QMenuBar* bar = mainWindow_->menuBar();
    QAction* menu = bar->actions().front();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu).center());
    QMenu* items = menu->menu();
    EXPECT_TRUE(QTest::qWaitFor([items] { return items->isVisible(); }, testing::kHangMs));
    QAction* item = items->actions().front();
    QTest::mouseClick(items, Qt::LeftButton, {}, items->actionGeometry(item).center());
    if (PlanWindows().empty()) return nullptr;
    EXPECT_TRUE(QTest::qWaitForWindowActive(PlanWindows().front()));
    return PlanWindows().front();
  }

  // The menu item "新建以及管理", to choose without the mouse where a test must not let
  // events run before the choice.
  QAction* PlanMenuItem() const {
    return mainWindow_->menuBar()->actions().front()->menu()->actions().front();
  }

  static QList<plans::PlanWindow*> PlanWindows() {
    QList<plans::PlanWindow*> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* plan = qobject_cast<plans::PlanWindow*>(window); plan && plan->isVisible())
        windows << plan;
    }
    return windows;
  }

  // Types into the plan window's editable product box, replacing what it held.
  void TypeId(plans::PlanWindow* window, const QString& id) {
    auto* products = Find<QComboBox>(window, controls::kProducts);
    products->lineEdit()->clear();
    QTest::keyClicks(products->lineEdit(), id);
  }

  template <typename Control>
  Control* Find(QWidget* window, const char* name) {
    auto* control = window->findChild<Control*>(QString::fromUtf8(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // Picks an entry from the dropped-down list as a user does, with the keyboard.
  static void Pick(QComboBox* combo, int index) {
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, testing::kHangMs));
    list->setCurrentIndex(list->model()->index(index, 0));
    QTest::keyClick(list, Qt::Key_Return);
  }

  TempFolder runFolder_;
  platform::NativeFileSystem files_;
  FakeClock clock_{{kJan5}};
  Store store_{files_, clock_, {}};
  // Nothing listens on port 1: a picked product's page fails at once.
  platform::CurlHttpTransport transport_;
  platform::CurlPlainFetch plainFetch_;
  preview::ItemPreview itemPreview_{Text("127.0.0.1:1"), transport_, plainFetch_,
                                    [] { QCoreApplication::processEvents(); }};
  AnsweredZipDialogs zipDialogs_;
  QPointer<app::MainWindow> mainWindow_;
};

}  // namespace veltrano::testing
