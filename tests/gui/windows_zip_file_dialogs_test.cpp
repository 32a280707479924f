// Windows' own file dialogs, which the menu "记录" asks with on Windows, answered as a user
// answers them: the open dialog is found by its title and one of its buttons pressed.

#include <gtest/gtest.h>
#include <windows.h>

#include <QTimer>

#include "app/zip_file_dialogs.h"
#include "support/temp_folder.h"

namespace veltrano {
namespace {

// Presses `button` of the dialog titled `title` once it is open.
class DialogAnswerer final {
 public:
  DialogAnswerer(const QString& title, int button) : title_(title.toStdWString()) {
    QObject::connect(&timer_, &QTimer::timeout, [this, button] {
      HWND dialog = ::FindWindowW(L"#32770", title_.c_str());
      if (dialog == nullptr) return;
      ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
      pressed_ = true;
      timer_.stop();
    });
    timer_.start(20);
  }

  // Whether it found the dialog and pressed the button.
  bool pressed() const { return pressed_; }

 private:
  std::wstring title_;
  bool pressed_ = false;
  QTimer timer_;
};

TEST(WindowsZipFileDialogsTest, TheSaveDialogOffersTheSuggestedPathAndCancelChoosesNothing) {
  // Wine shows windows on an X display only; ctest runs this again on a virtual one.
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "wine has no display to show it on";
  testing::TempFolder folder;
  const QString suggested = QString::fromStdU16String(
      (folder.path() / std::filesystem::path(u8"宝贝记录备份-20240105-090307.zip"))
          .generic_u16string());
  const auto dialogs = app::SystemZipFileDialogs();
  {
    DialogAnswerer answerer("备份所有记录", IDOK);
    EXPECT_EQ(dialogs->ChooseZipToSave(nullptr, "备份所有记录", suggested), suggested);
    EXPECT_TRUE(answerer.pressed());
  }
  DialogAnswerer answerer("从备份恢复", IDCANCEL);
  EXPECT_EQ(dialogs->ChooseZipToOpen(nullptr, "从备份恢复",
                                     QString::fromStdU16String(folder.path().generic_u16string())),
            QString());
  EXPECT_TRUE(answerer.pressed());
}

}  // namespace
}  // namespace veltrano
