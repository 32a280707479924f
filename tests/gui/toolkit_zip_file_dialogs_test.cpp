// The toolkit's file dialogs, which the menu "记录" asks with where the toolkit has them,
// answered as a user answers them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <optional>

#include "app/zip_file_dialogs.h"
#include "support/temp_folder.h"

namespace veltrano {
namespace {

// Once a file dialog is open: notes what it offers, then types `name` and presses Return,
// or, with no name, cancels.
class FileDialogAnswerer final {
 public:
  explicit FileDialogAnswerer(std::optional<QString> name) {
    QObject::connect(&timer_, &QTimer::timeout, [this, name] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible()) return;
      timer_.stop();
      title = dialog->windowTitle();
      folder = dialog->directory().path();
      filters = dialog->nameFilters();
      auto* nameBox = dialog->findChild<QLineEdit*>();
      offeredName = nameBox->text();
      if (!name) return dialog->reject();
      nameBox->setText(*name);
      QTest::keyClick(nameBox, Qt::Key_Return);
    });
    timer_.start(5);
  }

  QString title, folder, offeredName;
  QStringList filters;

 private:
  QTimer timer_;
};

QString ToQString(const std::filesystem::path& path) {
  return QString::fromStdU16String(path.generic_u16string());
}

TEST(ToolkitZipFileDialogsTest, OfferTheFolderAndNameAndAddTheZipEnding) {
  testing::TempFolder folder;
  const auto dialogs = app::SystemZipFileDialogs();
  const QString start = ToQString(folder.path());
  {
    FileDialogAnswerer answerer(QStringLiteral("我的备份"));
    EXPECT_EQ(dialogs->ChooseZipToSave(nullptr, "备份所有记录", start + "/宝贝记录备份.zip"),
              start + "/我的备份.zip");
    EXPECT_EQ(answerer.title, "备份所有记录");
    EXPECT_EQ(answerer.folder, start);
    EXPECT_EQ(answerer.offeredName, "宝贝记录备份.zip");
    EXPECT_EQ(answerer.filters, QStringList{"备份文件 (*.zip)"});
  }
  FileDialogAnswerer answerer(std::nullopt);
  EXPECT_EQ(dialogs->ChooseZipToOpen(nullptr, "从备份恢复", start), QString());
  EXPECT_EQ(answerer.title, "从备份恢复");
  EXPECT_EQ(answerer.folder, start);
}

}  // namespace
}  // namespace veltrano
