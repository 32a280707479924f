#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <QDir>
#include <string>

#include "app/zip_file_dialogs.h"

namespace veltrano::app {
namespace {

// Room for the longest path Windows takes.
constexpr std::size_t kLongestPath = 32768;

class WindowsZipFileDialogs final : public ZipFileDialogs {
 public:
  QString ChooseZipToSave(QWidget* owner, const QString& title, const QString& suggested) override {
    return Ask(owner, title, suggested, {}, OFN_OVERWRITEPROMPT, &::GetSaveFileNameW);
  }

  QString ChooseZipToOpen(QWidget* owner, const QString& title, const QString& folder) override {
    return Ask(owner, title, {}, folder, OFN_FILEMUSTEXIST, &::GetOpenFileNameW);
  }

 private:
  // `file` fills the name box (a path there also picks the folder the dialog starts in);
  // else the dialog starts in `folder`.
  static QString Ask(QWidget* owner, const QString& title, const QString& file,
                     const QString& folder, DWORD flags, BOOL(WINAPI* dialog)(OPENFILENAMEW*)) {
    const std::wstring caption = title.toStdWString();
    const std::wstring start = QDir::toNativeSeparators(folder).toStdWString();
    // Pairs of a shown name and its patterns, each ended by a null, the list by one more.
    const std::wstring filter = QStringLiteral("备份文件 (*.zip)").toStdWString() +
                                std::wstring(1, L'\0') + L"*.zip" + std::wstring(2, L'\0');
    std::wstring path = QDir::toNativeSeparators(file).toStdWString();
    path.resize(kLongestPath, L'\0');
    OPENFILENAMEW choice{};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner =
        owner != nullptr ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    choice.lpstrFilter = filter.c_str();
    choice.lpstrFile = path.data();
    choice.nMaxFile = static_cast<DWORD>(path.size());
    choice.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
    choice.lpstrTitle = caption.c_str();
    choice.lpstrDefExt = L"zip";
    // The program's working folder stays where it was; the choice goes into no list of
    // recent documents.
    choice.Flags = flags | OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                   OFN_DONTADDTORECENT;
    if (!dialog(&choice)) return {};
    path.resize(path.find(L'\0'));
    return QDir::fromNativeSeparators(QString::fromStdWString(path));
  }
};

}  // namespace

std::unique_ptr<ZipFileDialogs> SystemZipFileDialogs() {
  return std::make_unique<WindowsZipFileDialogs>();
}

}  // namespace veltrano::app
