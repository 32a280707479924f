// The menu "记录": its commands through the main window, their file dialogs answered by
// the test.

#include <QDesktopServices>
#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include "app/store_progress_dialog.h"
#include "gui/controls.h"
#include "gui/message_answerer.h"
#include "gui/window_fixture.h"
#include "platform/stored_text.h"
#include "store/backup.h"
#include "store/restore.h"
#include "support/disk.h"

namespace veltrano {
namespace {

using testing::MessageAnswerer;
using testing::Native;
using testing::ReadDisk;
using testing::WriteDisk;

// Catches the folders handed to the desktop's file manager while it lives; or, with
// `opens` false, the desktop has nothing to show them with.
class FileManager final : public QObject {
  Q_OBJECT

 public:
  // With opens true, file URLs go to this object's Open slot; otherwise they go to the application
  // object under a slot it lacks, so the desktop's attempt to open the folder fails.
  explicit FileManager(bool opens) {
    QDesktopServices::setUrlHandler("file", opens ? static_cast<QObject*>(this) : qApp,
                                    opens ? "Open" : "NoSuchSlot");
  }
  // Unsets the handler whichever way the constructor set it, so no later opening reaches a
  // destroyed object.
  ~FileManager() override { QDesktopServices::unsetUrlHandler("file"); }

  // Every folder opened, in order, duplicates included.
  QStringList folders;

 public slots:
  // cleanPath drops trailing and doubled separators, so the folder compares equal to the string
  // made from StoragePath.
  void Open(const QUrl& folder) { folders << QDir::cleanPath(folder.toLocalFile()); }
};

// Neither watches nor cancels.
struct Unwatched final : BackupProgress, RestoreProgress {
  // Returning true lets the backup or restore go on; the progress arguments are ignored.
  bool Reading(TextView, std::size_t, std::size_t, std::uint64_t) override { return true; }
  bool Restoring(TextView, std::size_t, std::size_t) override { return true; }
};

QString ToQString(const std::filesystem::path& path) {
  return QString::fromStdU16String(path.generic_u16string());
}

// A title file's contents: blank lines, the stamp, a dashed line, then non-ASCII bytes. Its byte
// count is what the backup summary must report.
const std::string kTitles =
    "\r\n\r\n" + std::string(testing::kJan5Stamp) + std::string(51, '-') + "\r\n\xB1\xEA\xCC\xE2";

class RecordsMenuTest : public testing::WindowTest {
 protected:
  // Chooses the menu item as a user does, though without the mouse; returns once its
  // handler has, message boxes answered.
  void Choose(const QString& item) {
    // Exactly three menus with the records menu third; a changed menu bar fails here instead of
    // triggering some other item.
    const QList<QAction*> menus = mainWindow_->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    ASSERT_EQ(menus[2]->text(), "记录");
    for (QAction* action : menus[2]->menu()->actions()) {
      // Returning the call ends the search at the first item with this text.
      if (action->text() == item) return action->trigger();
    }
    // Reached only when no item of the records menu has this text.
    FAIL() << item.toStdString();
  }

  // The folder both zip dialogs are expected to start in.
  static QString Documents() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  }

  // A folder apart from the store for zips; a cancelled backup must leave it empty.
  testing::TempFolder elsewhere_;
};

// First the desktop takes the folder; then it fails, and the message must give the path with
// native separators for the user to copy.
TEST_F(RecordsMenuTest, OpensTheStorageFolderOrShowsItsPathToCopy) {
  OpenMainWindow();
  {
    FileManager opens(true);
    MessageAnswerer answerer;
    Choose("打开记录文件夹");
    EXPECT_EQ(opens.folders, QStringList{ToQString(StoragePath())});
    EXPECT_TRUE(answerer.seen().empty());
  }
  FileManager none(false);
  MessageAnswerer answerer;
  Choose("打开记录文件夹");
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].text, "无法打开记录文件夹，请复制路径到文件管理器：\n" +
                                         QDir::toNativeSeparators(ToQString(StoragePath())));
  // Selectable by mouse, so the path can be copied out of the box.
  EXPECT_TRUE(answerer.seen()[0].textInteraction & Qt::TextSelectableByMouse);
}

TEST_F(RecordsMenuTest, BacksEveryRecordUpIntoTheChosenZipAndNothingWhenCancelled) {
  // One product holding one file gives the counts 1 and 1 in the summary.
  std::filesystem::create_directory(ProductPath(u8"新品"));
  WriteDisk(ProductPath(u8"新品") / Native(u8"标题.txt"), kTitles);
  OpenMainWindow();

  {
    // No save path is set yet, so the dialog is cancelled: nothing is written and no message
    // appears.
    MessageAnswerer cancelled;
    Choose("备份所有记录…");
    // The offered name is built from the fixture's clock and placed in the documents folder.
    EXPECT_EQ(zipDialogs_.asked,
              QStringList{"备份所有记录: " + Documents() + "/宝贝记录备份-20240105-090307.zip"});
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere_.path()));
    EXPECT_TRUE(cancelled.seen().empty());
  }

  // The zip is named natively on disk; the restore below reaches the same file through
  // platform::Cp936 of that name.
  const std::filesystem::path zip = elsewhere_.path() / Native(u8"备份.zip");
  zipDialogs_.saveAs = ToQString(zip);
  MessageAnswerer answerer;
  Choose("备份所有记录…");
  ASSERT_EQ(answerer.seen().size(), 1u);
  // The byte total is the length of kTitles, the only file backed up.
  EXPECT_EQ(answerer.seen()[0].text,
            QStringLiteral("备份完成：1个宝贝，1个文件，共%1字节").arg(kTitles.size()));
  ASSERT_TRUE(std::filesystem::is_regular_file(zip));

  // What the zip holds comes back whole into another store.
  testing::TempFolder other;
  std::filesystem::create_directory(other.path() / "baobeishuju");
  const Store otherStore{files_, clock_, other.text() + Ascii("/baobeishuju/")};
  Unwatched unwatched;
  // Restores without the menu, checking what the zip holds rather than the dialogs.
  RestoreStore(otherStore, elsewhere_.text() + Ascii("/") + platform::Cp936(u8"备份.zip"),
               unwatched);
  EXPECT_EQ(ReadDisk(other.path() / "baobeishuju" / Native(u8"新品") / Native(u8"标题.txt")),
            kTitles);
}

TEST_F(RecordsMenuTest, RestoresTheChosenZipListsItsNewProductsAndShowsTheSummary) {
  // A backup of another store, holding a product this one lacks.
  testing::TempFolder other;
  // The product exists only in the other store, so restoring must create it here.
  std::filesystem::create_directories(other.path() / "baobeishuju" / Native(u8"新品"));
  WriteDisk(other.path() / "baobeishuju" / Native(u8"新品") / Native(u8"标题.txt"), kTitles);
  const Store otherStore{files_, clock_, other.text() + Ascii("/baobeishuju/")};
  const Text zip = elsewhere_.text() + Ascii("/backup.zip");
  Unwatched unwatched;
  // Backed up before the main window opens, while this store is still empty.
  ASSERT_EQ(BackUpStore(otherStore, zip, unwatched).status, BackupStatus::Written);
  app::MainWindow* window = OpenMainWindow();

  {
    MessageAnswerer cancelled;
    Choose("从备份恢复…");
    // The open dialog offers the documents folder with no file name.
    EXPECT_EQ(zipDialogs_.asked, QStringList{"从备份恢复: " + Documents()});
    EXPECT_TRUE(std::filesystem::is_empty(StoragePath()));
    EXPECT_TRUE(cancelled.seen().empty());
  }

  // The next open dialog answers with this path.
  zipDialogs_.open = ToQString(elsewhere_.path() / "backup.zip");
  MessageAnswerer answerer;
  Choose("从备份恢复…");
  EXPECT_EQ(ReadDisk(ProductPath(u8"新品") / Native(u8"标题.txt")), kTitles);
  // The product list is refilled by the restore, with no refresh chosen.
  auto* products = Find<QComboBox>(window, controls::kProducts);
  ASSERT_EQ(products->count(), 1);
  EXPECT_EQ(products->itemText(0), "新品");
  ASSERT_EQ(answerer.seen().size(), 1u);
  const QString summary = answerer.seen()[0].text;
  // Only the start and the list of new products are pinned; the rest of the summary may vary.
  EXPECT_TRUE(summary.startsWith("恢复完成。新建宝贝1个，新建1个文件")) << summary.toStdString();
  EXPECT_TRUE(summary.contains("新建的宝贝：\n  新品")) << summary.toStdString();
}

TEST_F(RecordsMenuTest, ProgressShowsOnlyAfterAMomentNamesTheProductAndItsButtonCancels) {
  app::MainWindow* window = OpenMainWindow();
  const Text product = platform::Cp936(u8"新品");
  {
    // With an hour's delay nothing shows for a quick run, yet progress calls are still taken.
    app::StoreProgressDialog quick(window, "备份所有记录", std::chrono::hours(1));
    EXPECT_TRUE(quick.Reading(product, 0, 3, 0));
    EXPECT_FALSE(window->findChild<QProgressDialog*>()->isVisible()) << "none for a quick store";
  }
  // A zero delay shows the dialog at the first progress call.
  app::StoreProgressDialog slow(window, "从备份恢复", std::chrono::milliseconds(0));
  EXPECT_TRUE(slow.Restoring(product, 1, 4));
  auto* dialog = window->findChild<QProgressDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), "从备份恢复");
  // The file at index 1 is named as the second: the label counts from one while the value keeps
  // the index.
  EXPECT_EQ(dialog->labelText(), "正在恢复 新品（第 2 个文件，共 4 个）");
  EXPECT_EQ(dialog->value(), 1);
  EXPECT_EQ(dialog->maximum(), 4);
  auto* cancel = dialog->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), "取消");
  // Clicking cancel makes every later progress call return false.
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_FALSE(slow.Restoring(product, 2, 4));
  EXPECT_FALSE(slow.Restoring(product, 3, 4)) << "cancelled stays cancelled";
}

}  // namespace
}  // namespace veltrano

#include "records_menu_test.moc"
