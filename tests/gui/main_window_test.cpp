#include <QBuffer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include "gui/message_answerer.h"
#include "gui/window_fixture.h"
#include "shell/show_message.h"
#include "support/disk.h"
#include "ui/edit_box.h"
#include "ui/picture_box.h"

namespace veltrano {
namespace {

using namespace controls;
using testing::MessageAnswerer;
using testing::Native;
using testing::ReadDisk;
using testing::WriteDisk;

struct ControlRow {
  const char* name;
  const char* kind;
  QRect geometry;
  const char* text;
};

QString ShownText(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(control)) return group->title();
  if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
  if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) return edit->toPlainText();
  return {};
}

QStringList Entries(const QComboBox* combo) {
  QStringList entries;
  for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
  return entries;
}

using MainWindowTest = testing::WindowTest;

TEST_F(MainWindowTest, IsLaidOutAsItsTableSays) {
  app::MainWindow* window = OpenMainWindow();
  EXPECT_EQ(window->windowTitle(), "Veltrano");
  EXPECT_EQ(window->frameGeometry().size(), QSize(1050, 679));
  EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the user cannot resize it";
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(window->frameGeometry().topLeft(),
            QPoint((screen.width() - 1050) / 2, (screen.height() - 679) / 2));
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(window->palette().color(QPalette::Window), QColor(Qt::white));

  const QList<QAction*> menus = window->menuBar()->actions();
  ASSERT_EQ(menus.size(), 3);
  EXPECT_EQ(menus[0]->text(), "计划管理");
  ASSERT_EQ(menus[0]->menu()->actions().size(), 1);
  EXPECT_EQ(menus[0]->menu()->actions()[0]->text(), "新建以及管理");
  EXPECT_EQ(menus[1]->text(), "查找");
  ASSERT_EQ(menus[1]->menu()->actions().size(), 1);
  EXPECT_EQ(menus[1]->menu()->actions()[0]->text(), "在所有记录中查找");
  EXPECT_EQ(menus[1]->menu()->actions()[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
  EXPECT_EQ(menus[2]->text(), "记录");
  QStringList recordItems;
  for (QAction* item : menus[2]->menu()->actions()) recordItems << item->text();
  EXPECT_EQ(recordItems, (QStringList{"打开记录文件夹", "备份所有记录…", "从备份恢复…"}));

  const ControlRow table[] = {
      {main_window::kProductsLabel,
       "veltrano::ui::TransparentLabel",
       {7, 12, 65, 32},
       "已创建商品："},
      {kProducts, "QComboBox", {82, 18, 152, 20}, ""},
      {main_window::kRefreshPicture, "veltrano::ui::PictureBox", {242, 10, 40, 32}, ""},
      {main_window::kLinkPicture, "veltrano::ui::PictureBox", {290, 13, 25, 25}, ""},
      {main_window::kRecordsGroup, "QGroupBox", {6, 54, 1032, 560}, "操作记录"},
      {main_window::kAppendKindLabel,
       "veltrano::ui::TransparentLabel",
       {9, 24, 56, 24},
       "操作选项："},
      {main_window::kAppendKinds, "QComboBox", {70, 26, 115, 20}, ""},
      {main_window::kAppendButton, "QPushButton", {196, 21, 104, 28}, "执行"},
      {main_window::kViewKindLabel,
       "veltrano::ui::TransparentLabel",
       {325, 24, 56, 24},
       "操作选项："},
      {main_window::kViewKinds, "QComboBox", {386, 26, 115, 20}, ""},
      {main_window::kViewButton, "QPushButton", {510, 21, 104, 28}, "查看"},
      {main_window::kDeduplicateButton, "QPushButton", {626, 20, 104, 28}, "去重"},
      {main_window::kEditBox, "veltrano::ui::EditBox", {7, 53, 793, 496}, ""},
      {main_window::kItemPicture, "veltrano::ui::PictureBox", {814, 345, 200, 200}, ""},
  };
  auto* records = Find<QGroupBox>(window, main_window::kRecordsGroup);
  for (const ControlRow& row : table) {
    auto* control = Find<QWidget>(window, row.name);
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->metaObject()->className(), row.kind) << row.name;
    EXPECT_EQ(control->geometry(), row.geometry) << row.name;
    EXPECT_EQ(ShownText(control), QString::fromUtf8(row.text)) << row.name;
    EXPECT_TRUE(control->parentWidget() == records || control == records ||
                control->parentWidget() == window->centralWidget())
        << row.name;
  }
  EXPECT_EQ(Find<QWidget>(window, main_window::kAppendKinds)->parentWidget(), records);
  EXPECT_EQ(Find<QWidget>(window, main_window::kItemPicture)->parentWidget(), records);
  EXPECT_EQ(Find<QWidget>(window, main_window::kRefreshPicture)->cursor().shape(),
            Qt::PointingHandCursor);
  EXPECT_EQ(Find<QWidget>(window, main_window::kLinkPicture)->cursor().shape(),
            Qt::PointingHandCursor);
  EXPECT_EQ(Find<QWidget>(window, main_window::kItemPicture)->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MainWindowTest, OffersTheOptionListsWithNothingSelected) {
  app::MainWindow* window = OpenMainWindow();
  EXPECT_EQ(Entries(Find<QComboBox>(window, main_window::kAppendKinds)),
            (QStringList{"组合标题记录", "转化关键词记录", "推广计划备忘"}));
  EXPECT_EQ(Entries(Find<QComboBox>(window, main_window::kViewKinds)),
            (QStringList{"标题组合记录", "转化关键词记录", "推广计划记录", "日志"}));
  for (const char* name : {kProducts, main_window::kAppendKinds, main_window::kViewKinds}) {
    EXPECT_EQ(Find<QComboBox>(window, name)->currentIndex(), -1) << name;
    EXPECT_FALSE(Find<QComboBox>(window, name)->isEditable()) << name;
  }
}

// The list is set up when it first drops down.
TEST_F(MainWindowTest, DroppedDownListsHaveEntriesOnePixelTallerAndReachAbout160Pixels) {
  app::MainWindow* window = OpenMainWindow();
  auto* combo = Find<QComboBox>(window, main_window::kViewKinds);
  QComboBox plain;
  plain.addItems(Entries(combo));
  plain.showPopup();
  combo->showPopup();
  ASSERT_TRUE(QTest::qWaitFor([combo] { return combo->view()->isVisible(); }, testing::kHangMs));
  EXPECT_EQ(combo->view()->sizeHintForRow(0), plain.view()->sizeHintForRow(0) + 1);
  EXPECT_EQ(combo->maxVisibleItems(), (160 - 20) / (combo->fontMetrics().height() + 3));
  combo->hidePopup();
  plain.hidePopup();
}

TEST_F(MainWindowTest, StartingCreatesTheStorageFolderAndListsItsProducts) {
  std::filesystem::remove(StoragePath());
  OpenMainWindow();
  EXPECT_TRUE(std::filesystem::is_directory(StoragePath()));
  EXPECT_EQ(store_.root, runFolder_.text() + Ascii("/baobeishuju/"));
  mainWindow_->close();

  std::filesystem::create_directory(ProductPath(u8"宝贝一"));
  app::MainWindow* window = OpenMainWindow();
  EXPECT_EQ(Entries(Find<QComboBox>(window, kProducts)), QStringList{"宝贝一"});
}

TEST_F(MainWindowTest, SaysAtStartWhenTheStorageFolderCannotBeMade) {
  std::filesystem::remove(StoragePath());
  WriteDisk(StoragePath(), "a file in its place");
  MessageAnswerer answerer;
  app::MainWindow* window = OpenMainWindow();
  ASSERT_EQ(answerer.texts().size(), 1);
  EXPECT_TRUE(answerer.texts()[0].startsWith("程序所在的文件夹里无法建立数据文件夹baobeishuju"));
  EXPECT_TRUE(window->isVisible()) << "the program goes on";
}

TEST_F(MainWindowTest, AppendsTheEditBoxToTheChosenRecordAndSaysSo) {
  std::filesystem::create_directory(ProductPath(u8"123456"));
  app::MainWindow* window = OpenMainWindow();
  Pick(Find<QComboBox>(window, kProducts), 0);
  Pick(Find<QComboBox>(window, main_window::kAppendKinds), 0);
  QTest::keyClicks(Find<QWidget>(window, main_window::kEditBox), "abc");

  MessageAnswerer answerer;
  QTest::mouseClick(Find<QPushButton>(window, main_window::kAppendButton), Qt::LeftButton);
  ASSERT_EQ(answerer.seen().size(), 1u);
  const testing::SeenMessage& message = answerer.seen()[0];
  EXPECT_EQ(message.caption, "信息：");
  EXPECT_EQ(message.text, "添加成功");
  EXPECT_EQ(message.icon, QMessageBox::NoIcon);
  EXPECT_EQ(message.buttons, QStringList{"确定"});
  EXPECT_EQ(message.modality, Qt::ApplicationModal);
  EXPECT_FALSE(message.owned);
  EXPECT_EQ(ReadDisk(ProductPath(u8"123456") / Native(u8"标题.txt")),
            "\r\n\r\n" + std::string(testing::kJan5Stamp) + std::string(51, '-') + "\r\nabc");
  EXPECT_EQ(Find<QComboBox>(window, main_window::kAppendKinds)->currentIndex(), 0)
      << "the choice stays";
}

TEST_F(MainWindowTest, ViewsTheChosenRecordIntoTheEditBox) {
  std::filesystem::create_directory(ProductPath(u8"7"));
  WriteDisk(ProductPath(u8"7") / Native(u8"操作日志.txt"), "\r\n\xB1\xEA\xCC\xE2 line");
  app::MainWindow* window = OpenMainWindow();
  Pick(Find<QComboBox>(window, kProducts), 0);
  Pick(Find<QComboBox>(window, main_window::kViewKinds), 3);
  MessageAnswerer answerer;
  QTest::mouseClick(Find<QPushButton>(window, main_window::kViewButton), Qt::LeftButton);
  EXPECT_EQ(answerer.texts(), QStringList{"加载完毕"});
  EXPECT_EQ(Find<QPlainTextEdit>(window, main_window::kEditBox)->toPlainText(), "\n标题 line");
}

TEST_F(MainWindowTest, CommandsNeedAProductAndAnOption) {
  std::filesystem::create_directory(ProductPath(u8"1"));
  app::MainWindow* window = OpenMainWindow();
  QTest::keyClicks(Find<QWidget>(window, main_window::kEditBox), "abc");
  {
    MessageAnswerer answerer;  // no option chosen: nothing at all, even with a product
    Pick(Find<QComboBox>(window, kProducts), 0);
    QTest::mouseClick(Find<QPushButton>(window, main_window::kAppendButton), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>(window, main_window::kViewButton), Qt::LeftButton);
    EXPECT_TRUE(answerer.seen().empty());
  }
  // A refresh leaves no product chosen, so both commands ask for one and write nothing.
  MessageAnswerer answerer;
  QTest::mouseClick(Find<QWidget>(window, main_window::kRefreshPicture), Qt::LeftButton);
  Pick(Find<QComboBox>(window, main_window::kAppendKinds), 1);
  Pick(Find<QComboBox>(window, main_window::kViewKinds), 1);
  QTest::mouseClick(Find<QPushButton>(window, main_window::kAppendButton), Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>(window, main_window::kViewButton), Qt::LeftButton);
  EXPECT_EQ(answerer.texts(), (QStringList{"刷新完毕", "请选择宝贝id", "请选择宝贝id"}));
  EXPECT_TRUE(std::filesystem::is_empty(ProductPath(u8"1")));
  EXPECT_EQ(Find<QPlainTextEdit>(window, main_window::kEditBox)->toPlainText(), "abc");
}

// A folder " .. " is Linux's: Windows holds no name that ends in a space.
#ifndef _WIN32
TEST_F(MainWindowTest, AViewThatLoadsNothingLeavesTheEditBoxAndAnInvalidIdWritesNothing) {
  // Listed, since it does not begin with ".", but it trims to "..".
  std::filesystem::create_directory(StoragePath() / " .. ");
  std::filesystem::create_directory(ProductPath(u8"7"));
  const std::filesystem::path record = ProductPath(u8"7") / Native(u8"标题.txt");
  WriteDisk(record, "x");
  std::filesystem::resize_file(record, 256 * 1024 * 1024 + 1);  // sparse: no disk space
  app::MainWindow* window = OpenMainWindow();
  auto* products = Find<QComboBox>(window, kProducts);
  Pick(Find<QComboBox>(window, main_window::kAppendKinds), 0);
  Pick(Find<QComboBox>(window, main_window::kViewKinds), 0);
  auto* edit = Find<QPlainTextEdit>(window, main_window::kEditBox);
  edit->setPlainText("typed");

  MessageAnswerer answerer;
  for (const char* product : {" .. ", "7"}) {
    Pick(products, products->findText(product));
    QTest::mouseClick(Find<QPushButton>(window, main_window::kViewButton), Qt::LeftButton);
  }
  Pick(products, products->findText(" .. "));
  QTest::mouseClick(Find<QPushButton>(window, main_window::kAppendButton), Qt::LeftButton);
  EXPECT_EQ(answerer.texts(), (QStringList{"宝贝id无效", "文件过大无法加载", "宝贝id无效"}));
  EXPECT_EQ(edit->toPlainText(), "typed");
  EXPECT_FALSE(std::filesystem::exists(StoragePath() / Native(u8"标题.txt")));
  EXPECT_FALSE(std::filesystem::exists(runFolder_.path() / Native(u8"标题.txt")));
  EXPECT_FALSE(std::filesystem::exists(StoragePath() / Native(u8"操作日志.txt")));
}
#endif

TEST_F(MainWindowTest, RemovesRepeatedLinesWithoutAProduct) {
  app::MainWindow* window = OpenMainWindow();
  auto* edit = Find<ui::EditBox>(window, main_window::kEditBox);
  edit->setPlainText("a\nb\na");
  MessageAnswerer answerer;
  QTest::mouseClick(Find<QPushButton>(window, main_window::kDeduplicateButton), Qt::LeftButton);
  EXPECT_EQ(answerer.texts(), QStringList{"去重完毕"});
  EXPECT_EQ(edit->toPlainText(), "a\nb\n");
}

TEST_F(MainWindowTest, RefreshingRereadsTheListAndLeavesPictureAndTextAlone) {
  std::filesystem::create_directory(ProductPath(u8"1"));
  app::MainWindow* window = OpenMainWindow();
  auto* products = Find<QComboBox>(window, kProducts);
  Pick(products, 0);
  auto* edit = Find<QPlainTextEdit>(window, main_window::kEditBox);
  edit->setPlainText("kept");
  auto* picture = Find<ui::PictureBox>(window, main_window::kItemPicture);
  const QByteArray bmp = [] {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
  }();
  picture->SetPictureBytes(std::string_view(bmp.constData(), bmp.size()));
  ASSERT_TRUE(picture->HasPicture());

  std::filesystem::create_directory(ProductPath(u8"2"));
  MessageAnswerer answerer;
  QTest::mouseClick(Find<QWidget>(window, main_window::kRefreshPicture), Qt::LeftButton);
  EXPECT_EQ(answerer.texts(), QStringList{"刷新完毕"});
  QStringList entries = Entries(products);
  entries.sort();
  EXPECT_EQ(entries, (QStringList{"1", "2"}));
  EXPECT_EQ(products->currentIndex(), -1);
  EXPECT_EQ(products->currentText(), "");
  EXPECT_EQ(edit->toPlainText(), "kept");
  EXPECT_TRUE(picture->HasPicture());
}

TEST_F(MainWindowTest, KeysMoveTheFocusAndEscCloses) {
  app::MainWindow* window = OpenMainWindow();
  auto* products = Find<QWidget>(window, kProducts);
  products->setFocus();
  QStringList order{kProducts};
  for (int step = 0; step < 7; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(order,
            (QStringList{kProducts, main_window::kAppendKinds, main_window::kAppendButton,
                         main_window::kViewKinds, main_window::kViewButton,
                         main_window::kDeduplicateButton, main_window::kEditBox, kProducts}));

  MessageAnswerer answerer;  // Enter outside the edit box does nothing
  Find<QWidget>(window, main_window::kDeduplicateButton)->setFocus();
  QTest::keyClick(Find<QWidget>(window, main_window::kDeduplicateButton), Qt::Key_Return);
  EXPECT_TRUE(answerer.seen().empty());

  auto* edit = Find<QPlainTextEdit>(window, main_window::kEditBox);
  edit->setFocus();
  QTest::keyClicks(edit, "a");
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClicks(edit, "b");
  EXPECT_EQ(edit->toPlainText(), "a\nb");
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([this] { return mainWindow_.isNull(); }, testing::kHangMs));
}

TEST_F(MainWindowTest, SpeaksChineseInTheToolkitsOwnWordsToo) {
  MessageAnswerer answerer({QMessageBox::No});
  EXPECT_EQ(shell::ShowMessage("?", shell::kYesNoButtons), shell::kAnswerNo);
  ASSERT_EQ(answerer.seen().size(), 1u);
  const QString buttons = answerer.seen()[0].buttons.join(' ');
  EXPECT_TRUE(buttons.contains("是") && buttons.contains("否")) << buttons.toStdString();

  app::MainWindow* window = OpenMainWindow();
  std::unique_ptr<QMenu> menu(
      Find<QPlainTextEdit>(window, main_window::kEditBox)->createStandardContextMenu());
  QStringList actions;
  for (QAction* action : menu->actions()) actions << action->text();
  EXPECT_TRUE(actions.join(' ').contains("复制")) << actions.join(' ').toStdString();
}

}  // namespace
}  // namespace veltrano
