/*
 * Tests the plan window as it is reached from the main window's menu: its layout against a table
 * of control names, classes and geometries, that choosing the menu item again brings back the one
 * window rather than making a second, creating and deleting product folders with the message boxes
 * these raise, and that the window outlives the main window. Message boxes are answered by a
 * MessageAnswerer armed before each click, since the click returns only once its box is answered.
 */
#include "plans/plan_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "gui/message_answerer.h"
#include "gui/window_fixture.h"
#include "support/disk.h"

namespace veltrano {
namespace {

using namespace controls;
using testing::MessageAnswerer;
using testing::Native;
using testing::ReadDisk;

class PlanWindowTest : public testing::WindowTest {
 protected:
  // Every test begins with the main window open; the last test closes it and expects the program
  // to end only with the plan window.
  void SetUp() override { OpenMainWindow(); }
};

TEST_F(PlanWindowTest, IsLaidOutAsItsTableSays) {
  plans::PlanWindow* window = OpenFromMenu();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "计划管理");
  EXPECT_EQ(window->frameGeometry().size(), QSize(516, 318));
  EXPECT_EQ(window->parentWidget(), nullptr);
  EXPECT_FALSE(window->isModal());
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The frame is centred on the primary screen: on a 1920 x 1080 screen its top-left is ((1920 -
  // 516) / 2, (1080 - 318) / 2) = (702, 381).
  EXPECT_EQ(window->frameGeometry().topLeft(),
            QPoint((screen.width() - 516) / 2, (screen.height() - 318) / 2));
  // Geometries are relative to the window, and kinds are the class names the meta-object reports,
  // so a subclass in place of the listed class fails the check.
  const struct {
    const char* name;
    const char* kind;
    QRect geometry;
  } table[] = {
      {plan_window::kIdLabel, "veltrano::ui::TransparentLabel", {53, 11, 52, 32}},
      {kProducts, "QComboBox", {113, 19, 152, 20}},
      {plan_window::kCreateButton, "QPushButton", {296, 18, 72, 24}},
      {plan_window::kDeleteButton, "QPushButton", {377, 18, 72, 24}},
      {plan_window::kLinkPicture, "veltrano::ui::PictureBox", {456, 16, 32, 24}},
      {plan_window::kItemPicture, "veltrano::ui::PictureBox", {16, 66, 200, 200}},
  };
  for (const auto& row : table) {
    auto* control = Find<QWidget>(window, row.name);
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->metaObject()->className(), row.kind) << row.name;
    EXPECT_EQ(control->geometry(), row.geometry) << row.name;
  }
  EXPECT_EQ(Find<QLabel>(window, plan_window::kIdLabel)->text(), "商品id：");
  EXPECT_EQ(Find<QPushButton>(window, plan_window::kCreateButton)->text(), "创建");
  EXPECT_EQ(Find<QPushButton>(window, plan_window::kDeleteButton)->text(), "删除");
  EXPECT_TRUE(Find<QComboBox>(window, kProducts)->isEditable());
  EXPECT_EQ(Find<QWidget>(window, plan_window::kLinkPicture)->cursor().shape(),
            Qt::PointingHandCursor);
}

TEST_F(PlanWindowTest, OpensOnceAndComesBackAsItWas) {
  std::filesystem::create_directory(ProductPath(u8"1"));
  plans::PlanWindow* window = OpenFromMenu();
  ASSERT_NE(window, nullptr);
  TypeId(window, "typed");
  // This folder is made after the window has listed the products, so a count of 1 below shows the
  // reopened window kept its old list and typed text.
  std::filesystem::create_directory(ProductPath(u8"2"));
  window->showMinimized();
  EXPECT_EQ(OpenFromMenu(), window);
  EXPECT_EQ(PlanWindows().size(), 1);
  EXPECT_FALSE(window->isMinimized());
  auto* products = Find<QComboBox>(window, kProducts);
  EXPECT_EQ(products->currentText(), "typed");
  EXPECT_EQ(products->count(), 1) << "not refilled";

  QTest::keyClick(products->lineEdit(), Qt::Key_Return);  // Enter adds nothing
  EXPECT_EQ(products->count(), 1);
  // The QPointer becomes null only when the window object is destroyed, so the wait shows Escape
  // closed and deleted the window rather than hiding it.
  QPointer<plans::PlanWindow> closing = window;
  QTest::keyClick(products->lineEdit(), Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&closing] { return closing.isNull(); }, testing::kHangMs));

  plans::PlanWindow* again = OpenFromMenu();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Find<QComboBox>(again, kProducts)->count(), 2) << "a new window lists anew";
  EXPECT_EQ(Find<QComboBox>(again, kProducts)->currentText(), "");
}

TEST_F(PlanWindowTest, ChosenAgainWhileItListsInItsCreationOpensNoSecondWindow) {
  std::filesystem::create_directory(ProductPath(u8"1"));  // the listing lets events run
  bool chosenAgain = false;
  // The queued call can only run while the first trigger is still inside, letting events run
  // during the listing, so the second choice arrives while the first window is being made;
  // asserting chosenAgain shows that it did.
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        PlanMenuItem()->trigger();
        chosenAgain = true;
      },
      Qt::QueuedConnection);
  PlanMenuItem()->trigger();
  ASSERT_TRUE(chosenAgain);
  int planWindows = 0;
  // Every top-level plan window is counted, hidden or shown, so a second window left unshown would
  // also fail here.
  for (QWidget* window : QApplication::topLevelWidgets())
    planWindows += qobject_cast<plans::PlanWindow*>(window) != nullptr;
  EXPECT_EQ(planWindows, 1);
  ASSERT_EQ(PlanWindows().size(), 1) << "and that one is shown";
  EXPECT_EQ(Find<QComboBox>(PlanWindows().front(), kProducts)->count(), 1);
}

TEST_F(PlanWindowTest, CreatesATypedProductAndLeavesTheMainListUntilRefreshed) {
  plans::PlanWindow* window = OpenFromMenu();
  ASSERT_NE(window, nullptr);
  // The spaces around the id are trimmed, so the folder and the log's line are named 123456.
  TypeId(window, "  123456 ");
  MessageAnswerer answerer;
  QTest::mouseClick(Find<QPushButton>(window, plan_window::kCreateButton), Qt::LeftButton);
  EXPECT_TRUE(answerer.seen().empty());
  // The log's bytes are compared as they lie on disk: a CRLF, the stamp, ten spaces, then the id
  // and a fixed suffix.
  EXPECT_EQ(ReadDisk(ProductPath(u8"123456") / Native(u8"操作日志.txt")),
            "\r\n" + std::string(testing::kJan5Stamp) + std::string(10, ' ') +
                "123456---\xB4\xB4\xBD\xA8\xB3\xC9\xB9\xA6");
  auto* products = Find<QComboBox>(window, kProducts);
  EXPECT_EQ(products->currentText(), "");
  EXPECT_EQ(products->count(), 1);
  // The main window's list is not told of the new product and stays empty until it is refreshed.
  EXPECT_EQ(Find<QComboBox>(mainWindow_, kProducts)->count(), 0);

  TypeId(window, "a/b");
  QTest::mouseClick(Find<QPushButton>(window, plan_window::kCreateButton), Qt::LeftButton);
  EXPECT_EQ(answerer.texts(), QStringList{"宝贝id无效"});
}

TEST_F(PlanWindowTest, DeletesOnlyAfterYes) {
  // The folder holds a subfolder, so the deletion below must remove a folder that is not empty.
  std::filesystem::create_directories(ProductPath(u8"9") / "sub");
  plans::PlanWindow* window = OpenFromMenu();
  ASSERT_NE(window, nullptr);
  auto* remove = Find<QPushButton>(window, plan_window::kDeleteButton);
  {
    MessageAnswerer answerer;  // an empty text asks nothing
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_TRUE(answerer.seen().empty());
  }
  TypeId(window, "9");  // typed by hand, not picked
  {
    MessageAnswerer answerer({QMessageBox::No});
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].text, "删除数据不可恢复请谨慎操作");
    EXPECT_EQ(answerer.seen()[0].caption, "信息：");
    EXPECT_TRUE(std::filesystem::exists(ProductPath(u8"9")));
  }
  {
    MessageAnswerer answerer;  // an id that names no folder is refused before the warning
    TypeId(window, "..");
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(answerer.texts(), QStringList{"宝贝id无效"});
    EXPECT_TRUE(std::filesystem::exists(StoragePath()));
  }
  TypeId(window, "9");
  // Yes removes the folder and also empties the window's list and text.
  MessageAnswerer answerer({QMessageBox::Yes});
  QTest::mouseClick(remove, Qt::LeftButton);
  EXPECT_EQ(answerer.texts(), QStringList{"删除数据不可恢复请谨慎操作"});
  EXPECT_FALSE(std::filesystem::exists(ProductPath(u8"9")));
  EXPECT_EQ(Find<QComboBox>(window, kProducts)->count(), 0);
  EXPECT_EQ(Find<QComboBox>(window, kProducts)->currentText(), "");
}

TEST_F(PlanWindowTest, OutlivesTheMainWindowAndTheLastWindowEndsTheProgram) {
  plans::PlanWindow* window = OpenFromMenu();
  ASSERT_NE(window, nullptr);
  // The program's own event loop runs until its last window has closed.
  bool closedPlanWindow = false;
  // Both timers fire only once RunProgram runs the event loop: the main window closes first, and
  // 200 ms later the plan window, still open, creates product 5 and then closes as the last
  // window.
  QTimer::singleShot(0, [this] { mainWindow_->close(); });
  QTimer::singleShot(200, [&] {
    TypeId(window, "5");
    QTest::mouseClick(Find<QPushButton>(window, plan_window::kCreateButton), Qt::LeftButton);
    closedPlanWindow = true;
    window->close();
  });
  EXPECT_EQ(RunProgram(), 0);
  // The flag is set just before the plan window closes, so it is true only if the program kept
  // running after the main window closed.
  EXPECT_TRUE(closedPlanWindow) << "the program ended with the main window";
  EXPECT_TRUE(std::filesystem::exists(ProductPath(u8"5")));
}

}  // namespace
}  // namespace veltrano
