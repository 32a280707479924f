// A window closed while one of its handlers lets waiting events run (the product
// listing) is freed once that handler is done, never under it. The address sanitizer
// build shows a window used after it was freed.

#include <QPushButton>
#include <QTimer>

#include "gui/message_answerer.h"
#include "gui/window_fixture.h"

namespace veltrano {
namespace {

using namespace controls;
using testing::MessageAnswerer;

enum class Closing { Esc, CloseButton };

class WindowClosingTest : public testing::WindowTest {
 protected:
  // A window freed in the listing is used at its next entry: every listing below has
  // two entries or more after the close.
  void SetUp() override {
    for (std::u8string_view id : {u8"1", u8"2", u8"3"})
      std::filesystem::create_directory(ProductPath(id));
    OpenMainWindow();
  }

  // Closes `window` where waiting events next run outside a message box: inside the
  // handler that the next click starts. Notes how many products its list held then.
  void CloseAtNextDispatch(QWidget* window, Closing closing) {
    QMetaObject::invokeMethod(
        qApp,
        [this, target = QPointer<QWidget>(window), closing] {
          if (QApplication::activeModalWidget() != nullptr) {
            CloseAtNextDispatch(target, closing);  // not yet: a question is still open
            return;
          }
          ASSERT_FALSE(target.isNull());
          entriesWhenClosed_ = Find<QComboBox>(target, kProducts)->count();
          if (closing == Closing::Esc) {
            QTest::keyClick(target, Qt::Key_Escape);
          } else {
            target->close();  // what the title bar's close button does
          }
          closedMidway_ = target->isHidden();
        },
        Qt::QueuedConnection);
  }

  // Right after the handler: the window closed inside it, lives still and is freed
  // once the toolkit is done with the event that ran the handler.
  void ExpectClosedMidwayAndFreedAfterwards(const QPointer<QWidget>& window) {
    EXPECT_TRUE(closedMidway_);
    EXPECT_FALSE(window.isNull()) << "freed under its handler";
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.isNull(); }, testing::kHangMs));
  }

  int entriesWhenClosed_ = -1;
  bool closedMidway_ = false;
};

// The program's own loop runs: with its last window closed, the program ends once the
// refresh is done.
TEST_F(WindowClosingTest, MainWindowClosedWhileTheRefreshLists) {
  const QPointer<QWidget> window = mainWindow_.data();
  std::filesystem::create_directory(ProductPath(u8"4"));
  MessageAnswerer answerer;
  bool outlivedTheRefresh = false;
  QTimer::singleShot(0, [&] {
    CloseAtNextDispatch(window, Closing::Esc);
    QTest::mouseClick(Find<QWidget>(window, main_window::kRefreshPicture), Qt::LeftButton);
    outlivedTheRefresh = !window.isNull();
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(entriesWhenClosed_, 3) << "closed before the list was read again";
  EXPECT_EQ(answerer.texts(), QStringList{"刷新完毕"}) << "the refresh ran to its end";
  EXPECT_TRUE(closedMidway_);
  EXPECT_TRUE(outlivedTheRefresh);
  EXPECT_TRUE(window.isNull());
}

// The closed window still finishes its creation; the menu item opens a new window.
TEST_F(WindowClosingTest, TheMenuItemOpensANewPlanWindowWhileAClosedOneFinishes) {
  const QPointer<QWidget> window = OpenFromMenu();
  ASSERT_FALSE(window.isNull());
  TypeId(static_cast<plans::PlanWindow*>(window.data()), "5");
  CloseAtNextDispatch(window, Closing::Esc);
  QMetaObject::invokeMethod(
      qApp, [this] { PlanMenuItem()->trigger(); }, Qt::QueuedConnection);
  QTest::mouseClick(Find<QPushButton>(window, plan_window::kCreateButton), Qt::LeftButton);
  ExpectClosedMidwayAndFreedAfterwards(window);
  ASSERT_EQ(PlanWindows().size(), 1);
  EXPECT_EQ(Find<QComboBox>(PlanWindows().front(), kProducts)->count(), 4);
}

// A creation closed by Esc, and a deletion closed by the title bar's button once its
// question is answered (the window's shortcuts wait for it to be active again).
struct PlanClosing {
  const char* name;
  const char* id;
  const char* button;
  Closing closing;
  const char* question;  // or nothing
  bool productAfterwards;
};

class PlanWindowClosingTest : public WindowClosingTest,
                              public ::testing::WithParamInterface<PlanClosing> {};

TEST_P(PlanWindowClosingTest, ClosedWhileItsListRefills) {
  const PlanClosing& c = GetParam();
  const QPointer<QWidget> window = OpenFromMenu();
  ASSERT_FALSE(window.isNull());
  TypeId(static_cast<plans::PlanWindow*>(window.data()), c.id);
  MessageAnswerer answerer({QMessageBox::Yes});
  CloseAtNextDispatch(window, c.closing);
  QTest::mouseClick(Find<QPushButton>(window, c.button), Qt::LeftButton);
  EXPECT_EQ(answerer.texts(), c.question ? QStringList{c.question} : QStringList{});
  EXPECT_EQ(entriesWhenClosed_, 3);
  EXPECT_EQ(std::filesystem::is_directory(StoragePath() / c.id), c.productAfterwards);
  ExpectClosedMidwayAndFreedAfterwards(window);
}

INSTANTIATE_TEST_SUITE_P(
    CreationAndDeletion, PlanWindowClosingTest,
    ::testing::Values(PlanClosing{"AfterACreation", "5", plan_window::kCreateButton, Closing::Esc,
                                  nullptr, true},
                      PlanClosing{"AfterADeletion", "1", plan_window::kDeleteButton,
                                  Closing::CloseButton, "删除数据不可恢复请谨慎操作", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The menu's handler runs while the new plan window lists the products. The program
// goes on with the plan window and ends when that one closes.
TEST_F(WindowClosingTest, MainWindowClosedWhileThePlanWindowItOpensLists) {
  const QPointer<QWidget> window = mainWindow_.data();
  bool outlivedTheMenuHandler = false;
  int planEntries = -1;
  // Once the main window is freed, the program still runs with the plan window: read
  // its list and close it. A program that ended with the main window never gets here.
  QTimer planWindowUp;
  planWindowUp.setInterval(10);
  QObject::connect(&planWindowUp, &QTimer::timeout, [&] {
    if (!window.isNull() || PlanWindows().size() != 1) return;
    planWindowUp.stop();
    planEntries = Find<QComboBox>(PlanWindows().front(), kProducts)->count();
    PlanWindows().front()->close();
  });
  QTimer::singleShot(0, [&] {
    CloseAtNextDispatch(window, Closing::CloseButton);
    PlanMenuItem()->trigger();
    outlivedTheMenuHandler = !window.isNull();
    planWindowUp.start();
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(entriesWhenClosed_, 3);
  EXPECT_TRUE(closedMidway_);
  EXPECT_TRUE(outlivedTheMenuHandler);
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(planEntries, 3) << "the program ended with the main window";
}

}  // namespace
}  // namespace veltrano
