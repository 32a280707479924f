// The find window: a search lists its hits, a row opens its record in the main window,
// and a long search can be stopped and replaced.

#include "finder/find_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <atomic>

#include "gui/message_answerer.h"
#include "gui/window_fixture.h"
#include "platform/stored_text.h"
#include "support/disk.h"
#include "support/forwarding_file_system.h"
#include "support/gate.h"
#include "support/print_text.h"
#include "ui/edit_box.h"

namespace veltrano {
namespace {

using testing::MessageAnswerer;
using testing::Native;
using testing::WriteDisk;

// Returns the Cp936 bytes of the text, the encoding in which these tests write records to disk and
// in which the search must find them.
std::string Gbk(std::u8string_view text) {
  return platform::Cp936(text).raw();
}

// One record entry as written to disk: two CR LF pairs, the kJan5Stamp text, a rule of 51 hyphens,
// CR LF, then the body in Cp936; the rows later show this stamp in their third column.
std::string Entry(std::u8string_view body) {
  return "\r\n\r\n" + std::string(testing::kJan5Stamp) + std::string(51, '-') + "\r\n" + Gbk(body);
}

// Concatenates `times` copies; with 3000 CR LF pairs it puts a hit far enough down a record that
// opening it must scroll.
std::string Repeated(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

class FindWindowTest : public testing::WindowTest {
 protected:
  // Polls the top-level widgets until a visible FinderWindow appears and returns it; with several
  // visible, the last one listed wins, and on timeout the EXPECT fails and null comes back.
  static finder::FinderWindow* OpenFindWindow() {
    finder::FinderWindow* found = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&found] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* find = qobject_cast<finder::FinderWindow*>(window); find && find->isVisible())
          found = find;
      }
      return found != nullptr;
    }));
    return found;
  }

  // Types the text and presses Return; waits until the search is done.
  void Search(finder::FinderWindow* window, const QString& what) {
    auto* box = Find<QLineEdit>(window, "查找内容");
    box->setText(what);  // as an input method commits it
    QTest::keyClick(box, Qt::Key_Return);
    auto* button = Find<QPushButton>(window, "查找按钮");
    // The button reads 停止 while a search runs, so its return to 查找 marks the end; an ASSERT here
    // only leaves this helper, not the test.
    ASSERT_TRUE(QTest::qWaitFor([button] { return button->text() == "查找"; }));
  }

  // Each row as its four columns joined with '|', sorted so that comparisons do not depend on the
  // order in which hits were listed.
  static QStringList Rows(QWidget* window) {
    auto* results = window->findChild<QTreeWidget*>("结果列表");
    QStringList rows;
    for (int i = 0; i < results->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = results->topLevelItem(i);
      rows << QStringList{row->text(0), row->text(1), row->text(2), row->text(3)}.join('|');
    }
    rows.sort();
    return rows;
  }
};

TEST_F(FindWindowTest, ARowOpensItsRecordInTheMainWindowWithTheHitSelected) {
  std::filesystem::create_directory(ProductPath(u8"1001"));
  std::filesystem::create_directory(ProductPath(u8"2002"));
  WriteDisk(ProductPath(u8"1001") / Native(u8"标题.txt"),
            Entry(u8"第一行") + Repeated("\r\n", 3000) + Entry(u8"纳凉 连衣裙 Dress\r\n末尾"));
  WriteDisk(ProductPath(u8"2002") / Native(u8"转化关键词.txt"), Entry(u8"的上衣 dress"));
  app::MainWindow* main = OpenMainWindow();
  QTest::keyClick(main, Qt::Key_F, Qt::ControlModifier);
  finder::FinderWindow* window = OpenFindWindow();
  ASSERT_NE(window, nullptr);
  // A null parent makes the find window its own top-level window, so it is still there after the
  // main window closes later in this test.
  EXPECT_EQ(window->parentWidget(), nullptr);
  for (const char* kind : {"组合标题记录", "转化关键词记录", "推广计划备忘"})
    EXPECT_TRUE(Find<QCheckBox>(window, kind)->isChecked()) << kind;
  EXPECT_FALSE(Find<QCheckBox>(window, "日志")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(window, "区分大小写")->isChecked());

  Search(window, "纳");  // 的上 holds its bytes too
  const QString stamp = "2024年1月5日9时3分7秒";
  EXPECT_EQ(Rows(window), QStringList{"1001|组合标题记录|" + stamp + "|纳凉 连衣裙 Dress"});
  Search(window, "dress");
  EXPECT_EQ(Rows(window), (QStringList{"1001|组合标题记录|" + stamp + "|纳凉 连衣裙 Dress",
                                       "2002|转化关键词记录|" + stamp + "|的上衣 dress"}));
  EXPECT_EQ(Find<QLabel>(window, "结果计数")->text(), "找到 2 处，在 2 个商品中");

  MessageAnswerer answerer;
  auto* results = Find<QTreeWidget>(window, "结果列表");
  results->setFocus();
  // Selects the row whose first column is exactly 1001; front() needs that row to exist, which the
  // rows checked just above ensure.
  results->setCurrentItem(results->findItems("1001", Qt::MatchExactly).front());
  QTest::keyClick(results, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  EXPECT_EQ(Find<QComboBox>(main, "组合框1")->currentText(), "1001");
  EXPECT_EQ(Find<QComboBox>(main, "组合框4")->currentIndex(), 0);
  auto* editBox = Find<ui::EditBox>(main, "编辑框1");
  EXPECT_EQ(editBox->StoredText(),
            Text::Raw(testing::ReadDisk(ProductPath(u8"1001") / Native(u8"标题.txt"))));
  EXPECT_EQ(editBox->textCursor().selectedText(), "Dress");
  EXPECT_TRUE(editBox->viewport()->rect().contains(editBox->cursorRect())) << "scrolled to it";
  EXPECT_TRUE(editBox->hasFocus());
  EXPECT_TRUE(answerer.seen().empty()) << "no message, unlike 查看";

  // Once the main window is gone, a row says why it cannot be opened.
  main->close();
  // mainWindow_ comes from the fixture; it turns null only once the closed main window object has
  // been destroyed.
  ASSERT_TRUE(QTest::qWaitFor([this] { return mainWindow_.isNull(); }));
  window->activateWindow();
  results->setFocus();
  QTest::keyClick(results, Qt::Key_Return);
  EXPECT_EQ(answerer.texts(), QStringList{"主窗口已关闭，无法打开这条记录"});
}

TEST_F(FindWindowTest, OpensOnceAndEscClosesItWhenNoSearchRuns) {
  app::MainWindow* main = OpenMainWindow();
  QTest::keyClick(main, Qt::Key_F, Qt::ControlModifier);
  QPointer<finder::FinderWindow> window = OpenFindWindow();
  QTest::keyClicks(Find<QLineEdit>(window, "查找内容"), "typed");
  window->showMinimized();
  main->activateWindow();
  QTest::keyClick(main, Qt::Key_F, Qt::ControlModifier);
  // A second Ctrl+F brings back the same window rather than making another, restoring it from
  // minimized and keeping the typed text.
  EXPECT_EQ(OpenFindWindow(), window);
  EXPECT_FALSE(window->isMinimized());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  EXPECT_EQ(Find<QLineEdit>(window, "查找内容")->text(), "typed");
  QTest::keyClick(Find<QLineEdit>(window, "查找内容"), Qt::Key_Escape);
  // The QPointer turns null only when the window is destroyed, so this checks that Esc closed and
  // deleted it, not just hid it.
  EXPECT_TRUE(QTest::qWaitFor([&window] { return window.isNull(); }));
}

// The real file system, except that the first open of a file of the product "slow"
// waits at a gate.
class GatedFileSystem final : public testing::ForwardingFileSystem {
 public:
  testing::Gate gate;
  // Set by exchange on the first matching open, so only that one open waits; later opens of the
  // same product, as by a second search, go straight through.
  std::atomic<bool> waiting = false;
  std::atomic<bool> passed = false;  // the gate was waited at and passed

  platform::OpenedFile OpenFile(TextView path) override {
    if (path.raw().find("/slow/") != std::string_view::npos && !waiting.exchange(true)) {
      // Blocks the thread that opens the file until the test calls gate.Open(); the window stays
      // responsive meanwhile, as the Esc below shows.
      gate.Wait();
      passed = true;
    }
    return real_.OpenFile(path);
  }
};

TEST_F(FindWindowTest, AStoppedSearchListsNothingMoreAndANewOneReplacesIt) {
  for (std::u8string_view id : {u8"slow", u8"1", u8"2", u8"3"}) {
    std::filesystem::create_directory(ProductPath(id));
    WriteDisk(ProductPath(id) / Native(u8"标题.txt"), Entry(u8"纳凉 连衣裙"));
  }
  GatedFileSystem files;
  const Store store{files, clock_, runFolder_.text() + Ascii("/baobeishuju/")};
  finder::OpenFindWindow(store, [](const FoundHit&) { return true; });
  QPointer<finder::FinderWindow> window = OpenFindWindow();
  auto* button = Find<QPushButton>(window, "查找按钮");
  auto* box = Find<QLineEdit>(window, "查找内容");

  box->setText("纳");
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&files] { return files.waiting.load(); }));
  EXPECT_EQ(button->text(), "停止");
  auto* progress = Find<QProgressBar>(window, "进度");
  EXPECT_TRUE(QTest::qWaitFor([progress] { return progress->isVisible(); }));
  QTest::keyClick(box, Qt::Key_Escape);  // stops, and the window stays
  EXPECT_EQ(button->text(), "查找");
  EXPECT_TRUE(Find<QLabel>(window, "结果计数")->text().startsWith("已停止："));
  EXPECT_FALSE(progress->isVisible());
  ASSERT_FALSE(window.isNull());

  // Starts a second search while the first is still held at the gate; since the gate waits only
  // once, this one reads all four records.
  Search(window, "连衣裙");
  EXPECT_EQ(Rows(window).size(), 4);
  const QStringList replaced = Rows(window);
  // Releases the stopped search; its remaining reads must add no rows and leave the count alone.
  files.gate.Open();
  ASSERT_TRUE(QTest::qWaitFor([&window] { return window->idle(); }));
  // Proves the stopped search really ran past the gate before the checks below, so they see
  // anything it might have added.
  EXPECT_TRUE(files.passed);
  EXPECT_EQ(Rows(window), replaced);
  EXPECT_EQ(Find<QLabel>(window, "结果计数")->text(), "找到 4 处，在 4 个商品中");
  window->close();
}

}  // namespace
}  // namespace veltrano
