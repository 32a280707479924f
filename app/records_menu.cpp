#include "app/records_menu.h"

#include <QDir>
#include <QMenuBar>
#include <QStandardPaths>

#include "app/store_progress_dialog.h"
#include "shell/show_message.h"
#include "shell/window_handlers.h"
#include "store/backup.h"
#include "store/restore.h"
#include "ui/open_url.h"
#include "ui/stored_qstring.h"

namespace veltrano::app {
namespace {

const QString kBackUpTitle = QStringLiteral("备份所有记录");
const QString kRestoreTitle = QStringLiteral("从备份恢复");

QString TwoDigits(int number) {
  return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// "宝贝记录备份-20261213-233015.zip", of the time the backup is asked for.
QString BackupFileName(const platform::LocalDateTime& now) {
  return QStringLiteral("宝贝记录备份-") + QString::number(now.year) + TwoDigits(now.month) +
         TwoDigits(now.day) + QLatin1Char('-') + TwoDigits(now.hour) + TwoDigits(now.minute) +
         TwoDigits(now.second) + QStringLiteral(".zip");
}

QString DocumentsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void ShowSummary(const std::u8string& summary) {
  if (!summary.empty()) shell::ShowMessage(ui::ToQString(summary), shell::kOkButton);
}

}  // namespace

RecordsMenu::RecordsMenu(QMainWindow* window, Store& store, ZipFileDialogs& dialogs,
                         std::function<void()> restored)
    : QObject(window),
      window_(window),
      store_(store),
      dialogs_(dialogs),
      restored_(std::move(restored)) {
  QMenu* menu = window->menuBar()->addMenu(QStringLiteral("记录"));
  using shell::ConnectHandler;
  ConnectHandler(menu->addAction(QStringLiteral("打开记录文件夹")), &QAction::triggered, this,
                 &RecordsMenu::OpenRecordsFolder);
  ConnectHandler(menu->addAction(QStringLiteral("备份所有记录…")), &QAction::triggered, this,
                 &RecordsMenu::BackUpAllRecords);
  ConnectHandler(menu->addAction(QStringLiteral("从备份恢复…")), &QAction::triggered, this,
                 &RecordsMenu::RestoreFromBackup);
}

void RecordsMenu::OpenRecordsFolder() {
  if (ui::OpenFolder(store_.root)) return;
  const QString folder = QDir::toNativeSeparators(QDir::cleanPath(ui::ToQString(store_.root)));
  shell::ShowMessage(shell::WindowMessage::FolderNotOpened, folder);
}

void RecordsMenu::BackUpAllRecords() {
  const QString zip = dialogs_.ChooseZipToSave(
      window_, kBackUpTitle,
      DocumentsFolder() + QLatin1Char('/') + BackupFileName(store_.clock.Now()));
  if (zip.isEmpty()) return;
  const BackupOutcome outcome = [&] {
    StoreProgressDialog progress(window_, kBackUpTitle);
    return BackUpStore(store_, ui::StoredFromQString(zip), progress);
  }();
  ShowSummary(BackupSummary(outcome));
}

void RecordsMenu::RestoreFromBackup() {
  const QString zip = dialogs_.ChooseZipToOpen(window_, kRestoreTitle, DocumentsFolder());
  if (zip.isEmpty()) return;
  const RestoreOutcome outcome = [&] {
    StoreProgressDialog progress(window_, kRestoreTitle);
    return RestoreStore(store_, ui::StoredFromQString(zip), progress);
  }();
  restored_();
  ShowSummary(RestoreSummary(outcome));
}

}  // namespace veltrano::app
