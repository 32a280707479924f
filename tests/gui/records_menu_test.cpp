// The menu "记录": its commands through the main window, their file dialogs answered by
// the test.

#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>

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
  explicit FileManager(bool opens) {
    QDesktopServices::setUrlHandler("file", opens ? static_cast<QObject*>(this) : qApp,
                                    opens ? "Open" : "NoSuchSlot");
  }
  ~FileManager() override { QDesktopServices::unsetUrlHandler("file"); }

  QStringList folders;

 public slots:
  void Open(const QUrl& folder) { folders << QDir::cleanPath(folder.toLocalFile()); }
};

// Neither watches nor cancels.
struct Unwatched final : BackupProgress, RestoreProgress {
  bool Reading(TextView, std::size_t, std::size_t, std::uint64_t) override { return true; }
  bool Restoring(TextView, std::size_t, std::size_t) override { return true; }
};

QString ToQString(const std::filesystem::path& path) {
  return QString::fromStdU16String(path.generic_u16string());
}

const std::string kTitles =
    "\r\n\r\n2024\xC4\xEA"
    "1\xD4\xC2"
    "5\xC8\xD5"
    "9\xCA\xB1"
    "3\xB7\xD6"
    "7\xC3\xEB" +
    std::string(51, '-') + "\r\n\xB1\xEA\xCC\xE2";

class RecordsMenuTest : public testing::WindowTest {
 protected:
  // Chooses the menu item as a user does, though without the mouse; returns once its
  // handler has, message boxes answered.
  void Choose(const QString& item) {
    const QList<QAction*> menus = mainWindow_->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    ASSERT_EQ(menus[2]->text(), "记录");
    for (QAction* action : menus[2]->menu()->actions()) {
      if (action->text() == item) return action->trigger();
    }
    FAIL() << item.toStdString();
  }

  static QString Documents() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  }

  testing::TempFolder elsewhere_;
};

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
  EXPECT_TRUE(answerer.seen()[0].textInteraction & Qt::TextSelectableByMouse);
}

}  // namespace
}  // namespace veltrano

#include "records_menu_test.moc"
