#pragma once

// The two file dialogs of the menu "记录": where to save a backup and which backup to
// restore. The window gets them passed in; the tests answer them in place of a user.

#include <QString>
#include <QWidget>
#include <memory>

namespace veltrano::app {

class ZipFileDialogs {
 public:
  virtual ~ZipFileDialogs() = default;

  // Asks where to save a new zip, offering `suggested` (a folder and a file name); asks
  // before replacing a file. The path chosen, or an empty text when the user cancels.
  virtual QString ChooseZipToSave(QWidget* owner, const QString& title,
                                  const QString& suggested) = 0;
  // Asks for an existing zip, starting in `folder`. The path chosen, or an empty text.
  virtual QString ChooseZipToOpen(QWidget* owner, const QString& title, const QString& folder) = 0;
};

// The system's own: the toolkit's file dialogs, or on Windows the common dialogs of
// Windows itself, since the program's toolkit there is built without its file dialog.
std::unique_ptr<ZipFileDialogs> SystemZipFileDialogs();

}  // namespace veltrano::app
