#include <QFileDialog>

#include "app/zip_file_dialogs.h"

namespace veltrano::app {
namespace {

class ToolkitZipFileDialogs final : public ZipFileDialogs {
 public:
  QString ChooseZipToSave(QWidget* owner, const QString& title, const QString& suggested) override {
    return Ask(owner, title, suggested, QFileDialog::AcceptSave, QFileDialog::AnyFile);
  }

  QString ChooseZipToOpen(QWidget* owner, const QString& title, const QString& folder) override {
    return Ask(owner, title, folder, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
  }

 private:
  static QString Ask(QWidget* owner, const QString& title, const QString& start,
                     QFileDialog::AcceptMode mode, QFileDialog::FileMode files) {
    QFileDialog dialog(owner, title, start, QStringLiteral("备份文件 (*.zip)"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(files);
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
  }
};

}  // namespace

std::unique_ptr<ZipFileDialogs> SystemZipFileDialogs() {
  return std::make_unique<ToolkitZipFileDialogs>();
}

}  // namespace veltrano::app
