// The find window: a search lists its hits, a row opens its record in the main window,
// and a long search can be stopped and replaced.

#include "finder/finder_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTreeView>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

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

using namespace controls;
using testing::MessageAnswerer;
using testing::Native;
using testing::WriteDisk;

std::string Gbk(std::u8string_view text) {
  return platform::Cp936(text).raw();
}

std::string Entry(std::u8string_view body) {
  return "\r\n\r\n" + std::string(testing::kJan5Stamp) + std::string(51, '-') + "\r\n" + Gbk(body);
}

std::string Repeated(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

class FinderWindowTest : public testing::WindowTest {
 protected:
  // The find window once it is shown.
  static finder::FinderWindow* ShownFinderWindow() {
    finder::FinderWindow* found = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&found] {
          for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* find = qobject_cast<finder::FinderWindow*>(window); find && find->isVisible())
              found = find;
          }
          return found != nullptr;
        },
        testing::kHangMs));
    return found;
  }

  // The find window alone, over the store that `files` reads; its rows open nothing.
  finder::FinderWindow* OpenOver(platform::FileSystem& files) {
    aloneStore_.emplace(Store{files, clock_, runFolder_.text() + Ascii("/baobeishuju/")});
    finder::OpenFinderWindow(*aloneStore_, [](const FoundHit&) { return HitState::There; });
    return ShownFinderWindow();
  }

  // Types the text and presses Return; waits until the search is done.
  void Search(finder::FinderWindow* window, const QString& what) {
    auto* box = Find<QLineEdit>(window, "查找内容");
    box->setText(what);  // as an input method commits it
    QTest::keyClick(box, Qt::Key_Return);
    auto* button = Find<QPushButton>(window, "查找按钮");
    ASSERT_TRUE(QTest::qWaitFor([button] { return button->text() == "查找"; }, testing::kHangMs));
  }

  static QTreeView* Results(QWidget* window) { return window->findChild<QTreeView*>("结果列表"); }

  // The rows as product|record|stamp|line, sorted.
  static QStringList Rows(QWidget* window) {
    const QAbstractItemModel* results = Results(window)->model();
    QStringList rows;
    for (int row = 0; row < results->rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < results->columnCount(); ++column)
        cells << results->index(row, column).data().toString();
      rows << cells.join('|');
    }
    rows.sort();
    return rows;
  }

  // Presses Return on the row of `product` that shows `line`.
  static void Activate(QWidget* window, const QString& product, const QString& line) {
    QTreeView* results = Results(window);
    const QAbstractItemModel* rows = results->model();
    for (int row = 0; row < rows->rowCount(); ++row) {
      if (rows->index(row, 0).data() != product || rows->index(row, 3).data() != line) continue;
      window->activateWindow();
      results->setFocus();
      results->setCurrentIndex(rows->index(row, 0));
      QTest::keyClick(results, Qt::Key_Return);
      return;
    }
    ADD_FAILURE() << "no row " << product.toStdString() << "|" << line.toStdString();
  }

  std::optional<Store> aloneStore_;  // of a window opened alone
};

TEST_F(FinderWindowTest, ARowOpensItsRecordInTheMainWindowWithTheHitSelected) {
  std::filesystem::create_directory(ProductPath(u8"1001"));
  std::filesystem::create_directory(ProductPath(u8"2002"));
  WriteDisk(ProductPath(u8"1001") / Native(u8"标题.txt"),
            Entry(u8"第一行") + Repeated("\r\n", 3000) + Entry(u8"纳凉 连衣裙 Dress\r\n末尾"));
  WriteDisk(ProductPath(u8"2002") / Native(u8"转化关键词.txt"), Entry(u8"的上衣 dress"));
  app::MainWindow* main = OpenMainWindow();
  QTest::keyClick(main, Qt::Key_F, Qt::ControlModifier);
  finder::FinderWindow* window = ShownFinderWindow();
  ASSERT_NE(window, nullptr);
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
  Activate(window, "1001", "纳凉 连衣裙 Dress");
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  EXPECT_EQ(Find<QComboBox>(main, kProducts)->currentText(), "1001");
  EXPECT_EQ(Find<QComboBox>(main, main_window::kViewKinds)->currentIndex(), 0);
  auto* editBox = Find<ui::EditBox>(main, main_window::kEditBox);
  EXPECT_EQ(editBox->StoredText(),
            Text::Raw(testing::ReadDisk(ProductPath(u8"1001") / Native(u8"标题.txt"))));
  EXPECT_EQ(editBox->textCursor().selectedText(), "Dress");
  EXPECT_TRUE(editBox->viewport()->rect().contains(editBox->cursorRect())) << "scrolled to it";
  EXPECT_TRUE(editBox->hasFocus());
  EXPECT_TRUE(answerer.seen().empty()) << "no message, unlike 查看";

  // Once the main window is gone, a row says why it cannot be opened.
  main->close();
  ASSERT_TRUE(QTest::qWaitFor([this] { return mainWindow_.isNull(); }, testing::kHangMs));
  Activate(window, "1001", "纳凉 连衣裙 Dress");
  EXPECT_EQ(answerer.texts(), QStringList{"主窗口已关闭，无法打开这条记录"});
}

TEST_F(FinderWindowTest, OpensOnceAndEscClosesItWhenNoSearchRuns) {
  app::MainWindow* main = OpenMainWindow();
  QTest::keyClick(main, Qt::Key_F, Qt::ControlModifier);
  QPointer<finder::FinderWindow> window = ShownFinderWindow();
  QTest::keyClicks(Find<QLineEdit>(window, "查找内容"), "typed");
  window->showMinimized();
  main->activateWindow();
  QTest::keyClick(main, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(ShownFinderWindow(), window);
  EXPECT_FALSE(window->isMinimized());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  EXPECT_EQ(Find<QLineEdit>(window, "查找内容")->text(), "typed");
  QTest::keyClick(Find<QLineEdit>(window, "查找内容"), Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&window] { return window.isNull(); }, testing::kHangMs));
}

// The real file system, except that the search waits at gates in the first record of
// one product, each before the read of a given piece; it counts the bytes read before
// each gate.
class GatedFileSystem final : public testing::ForwardingFileSystem {
 public:
  struct Post {
    testing::Gate gate;
    std::atomic<bool> waiting = false;
    std::atomic<bool> passed = false;  // waited at and passed
    std::atomic<std::size_t> bytesBefore = 0;
  };

  GatedFileSystem(std::string_view product, std::vector<int> gatedReads)
      : folder_("/" + std::string(product) + "/"),
        gatedReads_(std::move(gatedReads)),
        posts_(gatedReads_.size()) {}

  Post& post(std::size_t index) { return posts_[index]; }

  platform::OpenedFile OpenFile(TextView path) override {
    platform::OpenedFile opened = real_.OpenFile(path);
    if (path.raw().find(folder_) != std::string_view::npos && opened.stream &&
        !gated_.exchange(true))
      opened.stream = std::make_unique<Stream>(*this, std::move(opened.stream));
    return opened;
  }

 private:
  class Stream final : public platform::FileStream {
   public:
    Stream(GatedFileSystem& files, std::unique_ptr<platform::FileStream> real)
        : files_(files), real_(std::move(real)) {}

    std::optional<std::size_t> Read(std::span<char> into) override {
      for (std::size_t index = 0; index < files_.gatedReads_.size(); ++index) {
        if (files_.gatedReads_[index] != reads_) continue;
        Post& post = files_.posts_[index];
        post.bytesBefore = bytes_;
        post.waiting = true;
        post.gate.Wait();
        post.passed = true;
      }
      ++reads_;
      const std::optional<std::size_t> read = real_->Read(into);
      bytes_ += read.value_or(0);
      return read;
    }

   private:
    GatedFileSystem& files_;
    std::unique_ptr<platform::FileStream> real_;
    int reads_ = 0;
    std::size_t bytes_ = 0;
  };

  const std::string folder_;
  const std::vector<int> gatedReads_;
  std::vector<Post> posts_;
  std::atomic<bool> gated_ = false;
};

TEST_F(FinderWindowTest, AStoppedSearchListsNothingMoreAndANewOneReplacesIt) {
  for (std::u8string_view id : {u8"slow", u8"1", u8"2", u8"3"}) {
    std::filesystem::create_directory(ProductPath(id));
    WriteDisk(ProductPath(id) / Native(u8"标题.txt"), Entry(u8"纳凉 连衣裙"));
  }
  GatedFileSystem files("slow", {0});
  GatedFileSystem::Post& gate = files.post(0);
  QPointer<finder::FinderWindow> window = OpenOver(files);
  auto* button = Find<QPushButton>(window, "查找按钮");
  auto* box = Find<QLineEdit>(window, "查找内容");

  box->setText("纳");
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&gate] { return gate.waiting.load(); }, testing::kHangMs));
  EXPECT_EQ(button->text(), "停止");
  auto* progress = Find<QProgressBar>(window, "进度");
  EXPECT_TRUE(QTest::qWaitFor([progress] { return progress->isVisible(); }, testing::kHangMs));
  QTest::keyClick(box, Qt::Key_Escape);  // stops, and the window stays
  EXPECT_EQ(button->text(), "查找");
  EXPECT_TRUE(Find<QLabel>(window, "结果计数")->text().startsWith("已停止："));
  EXPECT_FALSE(progress->isVisible());
  ASSERT_FALSE(window.isNull());

  Search(window, "连衣裙");
  EXPECT_EQ(Rows(window).size(), 4);
  const QStringList replaced = Rows(window);
  gate.gate.Open();
  ASSERT_TRUE(QTest::qWaitFor([&window] { return window->idle(); }, testing::kHangMs));
  EXPECT_TRUE(gate.passed);
  EXPECT_EQ(Rows(window), replaced);
  EXPECT_EQ(Find<QLabel>(window, "结果计数")->text(), "找到 4 处，在 4 个商品中");
  window->close();
}

// Rows and count come from the same pieces of the search: a stop while the hits of a
// piece wait for the next refresh of the list shows them, rows and count, and nothing
// that the search reads after the stop.
TEST_F(FinderWindowTest, TheCountIsNeverBelowTheRowsListedAndAStopKeepsWhatWasFound) {
  std::filesystem::create_directory(ProductPath(u8"dense"));
  // A hit on every line of 128 bytes: every piece read ends where a line does, so the
  // hits before a gate are the bytes read before it over 128.
  constexpr std::size_t kLine = 128;
  const std::string hit = Gbk(u8"纳凉 连衣裙 ");
  WriteDisk(ProductPath(u8"dense") / Native(u8"标题.txt"),
            Repeated(hit + std::string(kLine - hit.size() - 2, 'x') + "\r\n", 20000));
  GatedFileSystem files("dense", {1, 2});
  GatedFileSystem::Post& first = files.post(0);
  GatedFileSystem::Post& second = files.post(1);
  QPointer<finder::FinderWindow> window = OpenOver(files);
  auto* box = Find<QLineEdit>(window, "查找内容");
  auto* count = Find<QLabel>(window, "结果计数");
  const QAbstractItemModel* results = Find<QTreeView>(window, "结果列表")->model();
  const auto counted = [count] {
    const QRegularExpressionMatch found = QRegularExpression("找到 (\\d+) 处").match(count->text());
    return found.hasMatch() ? found.captured(1).toInt() : -1;
  };

  box->setText("纳凉");
  QTest::keyClick(box, Qt::Key_Return);
  // The first piece's hits are listed at once.
  ASSERT_TRUE(QTest::qWaitFor([&first] { return first.waiting.load(); }, testing::kHangMs));
  ASSERT_TRUE(QTest::qWaitFor([results] { return results->rowCount() > 0; }, testing::kHangMs));
  EXPECT_GE(counted(), results->rowCount()) << count->text().toStdString();
  // The second piece's wait for the next refresh: no event runs until Esc.
  first.gate.Open();
  const auto hang = std::chrono::steady_clock::now() + std::chrono::milliseconds(testing::kHangMs);
  while (!second.waiting && std::chrono::steady_clock::now() < hang) std::this_thread::yield();
  ASSERT_TRUE(second.waiting);
  const int hitsRead = static_cast<int>(second.bytesBefore / kLine);
  ASSERT_GT(hitsRead, results->rowCount()) << "the second piece read no hit";
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(count->text(), QString("已停止：找到 %1 处，在 1 个商品中").arg(hitsRead));
  EXPECT_EQ(results->rowCount(), hitsRead);

  second.gate.Open();
  ASSERT_TRUE(QTest::qWaitFor([&window] { return window->idle(); }, testing::kHangMs));
  EXPECT_EQ(results->rowCount(), hitsRead);
  EXPECT_EQ(counted(), hitsRead);
  window->close();
}

// The main window over the products on disk, its find window, and the controls that
// showing a hit changes.
class ShowingAHitTest : public FinderWindowTest {
 protected:
  void OpenMain() {
    main_ = OpenMainWindow();
    editBox_ = Find<ui::EditBox>(main_, main_window::kEditBox);
    products_ = Find<QComboBox>(main_, kProducts);
  }

  void SearchFromMenu(const QString& what) {
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    QTest::keyClick(main_, Qt::Key_F, Qt::ControlModifier);
    window_ = ShownFinderWindow();
    ASSERT_NE(window_, nullptr);
    Search(window_, what);
  }

  void Activate(const QString& product, const QString& line) {
    FinderWindowTest::Activate(window_, product, line);
  }

  app::MainWindow* main_ = nullptr;
  ui::EditBox* editBox_ = nullptr;
  QComboBox* products_ = nullptr;
  finder::FinderWindow* window_ = nullptr;
};

TEST_F(ShowingAHitTest, ARowWhoseRecordOrProductHasGoneSaysWhatIsGoneAndChangesNothing) {
  for (std::u8string_view id : {u8"kept", u8"deleted", u8"gone"}) {
    std::filesystem::create_directory(ProductPath(id));
    WriteDisk(ProductPath(id) / Native(u8"标题.txt"), Entry(u8"纳凉 连衣裙"));
  }
  OpenMain();
  products_->setCurrentIndex(products_->findText("kept"));
  editBox_->setPlainText("正在写的笔记");
  SearchFromMenu("纳凉");
  ASSERT_EQ(Rows(window_).size(), 3);
  // Deleted by another program, and the whole product deleted in the plan window, while
  // the main window's list still holds it.
  std::filesystem::remove(ProductPath(u8"deleted") / Native(u8"标题.txt"));
  std::filesystem::remove_all(ProductPath(u8"gone"));

  const struct {
    const char* product;
    const char* message;
  } kGone[] = {{"deleted", "这条记录已不存在或无法读取"}, {"gone", "这个宝贝已不存在"}};
  for (const auto& gone : kGone) {
    MessageAnswerer answerer;
    Activate(gone.product, "纳凉 连衣裙");
    EXPECT_EQ(answerer.texts(), QStringList{gone.message}) << gone.product;
    EXPECT_EQ(products_->currentText(), "kept") << gone.product;
    EXPECT_EQ(editBox_->toPlainText(), "正在写的笔记") << gone.product;
  }
}

TEST_F(ShowingAHitTest, ARecordRewrittenSinceTheSearchSelectsTheHitWhereItIsNowOrSaysItIsGone) {
  std::filesystem::create_directory(ProductPath(u8"1001"));
  const std::filesystem::path record = ProductPath(u8"1001") / Native(u8"标题.txt");
  const std::string entries = Entry(u8"纳凉 连衣裙 Dress") + Entry(u8"夏季 Dress 新款\r\n末尾");
  WriteDisk(record, entries);
  OpenMain();
  SearchFromMenu("dress");
  ASSERT_EQ(Rows(window_).size(), 2);

  // Rewritten by another program: a line more at the front moves every hit, and the old
  // place of the second now holds the rule of its entry.
  WriteDisk(record, Gbk(u8"另一个程序写的第一行") + entries);
  MessageAnswerer answerer;
  Activate("1001", "夏季 Dress 新款");
  EXPECT_TRUE(answerer.seen().empty());
  EXPECT_EQ(editBox_->StoredText(), Text::Raw(testing::ReadDisk(record)));
  EXPECT_EQ(editBox_->textCursor().selectedText(), "Dress");
  EXPECT_EQ(editBox_->textCursor().block().text(), "夏季 Dress 新款") << "the row's own line";

  // Rewritten without the text: nothing changes but the message.
  WriteDisk(record, Entry(u8"纳凉 连衣裙") + Entry(u8"夏季 新款"));
  const QString shown = editBox_->toPlainText();
  const int selected = editBox_->textCursor().selectionStart();
  Activate("1001", "夏季 Dress 新款");
  EXPECT_EQ(answerer.texts(), QStringList{"这条记录已修改，找不到这处内容了"});
  EXPECT_EQ(editBox_->toPlainText(), shown);
  EXPECT_EQ(editBox_->textCursor().selectionStart(), selected);
  EXPECT_EQ(editBox_->textCursor().selectedText(), "Dress");
}

}  // namespace
}  // namespace veltrano
