#pragma once

// What the Windows calls of the file-system core share.

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/system_files.h"

namespace veltrano::platform::system {

// Every sharing mode: no other program is kept from the file meanwhile.
inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// CreateFileW's INVALID_HANDLE_VALUE and NtCreateFile's null both mean none.
inline OwnedHandle Owned(HANDLE handle) {
  return OwnedHandle(handle == INVALID_HANDLE_VALUE ? kNoHandle : handle);
}

// Why an opening failed: Missing when the entry or its folder is not there.
inline ReadStatus StatusOfError(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadStatus::Missing
                                                                        : ReadStatus::Failed;
}

// The entry at `path` itself, a link or junction as it is, for its attributes: no
// sharing mode of another opener keeps this from it.
inline OwnedHandle OpenItself(const std::wstring& path) {
  return Owned(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// The entry `name` of the folder at `folder`, a path as SystemPath gives it.
inline std::wstring Child(const std::wstring& folder, std::wstring_view name) {
  std::wstring child = folder;
  if (!child.ends_with(L'\\')) child += L'\\';
  return child += name;
}

}  // namespace veltrano::platform::system
