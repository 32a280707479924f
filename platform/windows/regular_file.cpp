#include "platform/windows/regular_file.h"

#include "platform/windows/entry_handles.h"

namespace veltrano::platform {

RegularFile::RegularFile(const std::wstring& path)
    : file_(::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {
  if (!file_.valid()) {
    const DWORD error = ::GetLastError();
    failed_ = error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
    return;
  }
  failed_ = !::GetFileInformationByHandle(file_.get(), &information_) ||
            ::GetFileType(file_.get()) != FILE_TYPE_DISK ||
            (information_.dwFileAttributes &
             (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0;
  if (failed_) file_ = FileHandle();
}

}  // namespace veltrano::platform
