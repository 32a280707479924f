#pragma once

#include <QMainWindow>
#include <functional>

#include "app/zip_file_dialogs.h"
#include "store/store.h"

namespace veltrano::app {

// The menu "记录" of the main window: opening the storage folder in the file manager,
// backing every record up into one zip, and restoring records from such a zip.
class RecordsMenu final : public QObject {
 public:
  // Adds the menu to the window's menu bar. `restored` runs after a restore, which may
  // have created products.
  RecordsMenu(QMainWindow* window, Store& store, ZipFileDialogs& dialogs,
              std::function<void()> restored);

 private:
  void OpenRecordsFolder();
  void BackUpAllRecords();
  void RestoreFromBackup();

  QMainWindow* window_;
  Store& store_;
  ZipFileDialogs& dialogs_;
  std::function<void()> restored_;
};

}  // namespace veltrano::app
