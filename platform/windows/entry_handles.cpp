#include "platform/windows/entry_handles.h"

// winternl.h declares NtCreateFile; ntdef.h the reparse data, which winnt.h leaves out.
#include <ntdef.h>
#include <winioctl.h>
#include <winternl.h>

#include <vector>

namespace veltrano::platform {
namespace {

// A junction's target as the system keeps it: "\??\Volume{...}\" for a volume mounted
// on a folder, "\??\C:\somewhere" for a folder's junction.
bool LeadsToVolumeRoot(HANDLE junction) {
  std::vector<ULONGLONG> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE / sizeof(ULONGLONG));
  DWORD got = 0;
  if (!::DeviceIoControl(junction, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                         MAXIMUM_REPARSE_DATA_BUFFER_SIZE, &got, nullptr)) {
    return false;
  }
  const auto& data = *reinterpret_cast<const REPARSE_DATA_BUFFER*>(buffer.data());
  const auto& mount = data.MountPointReparseBuffer;
  const std::wstring_view target(mount.PathBuffer + mount.SubstituteNameOffset / sizeof(WCHAR),
                                 mount.SubstituteNameLength / sizeof(WCHAR));
  return target.starts_with(LR"(\??\Volume{)");
}

}  // namespace

FileHandle OpenFolder(const std::wstring& path) {
  FileHandle folder(::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE,
                                  kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                  nullptr));
  BY_HANDLE_FILE_INFORMATION information{};
  if (!folder.valid() || !::GetFileInformationByHandle(folder.get(), &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return FileHandle();
  }
  return folder;
}

FileHandle OpenEntry(const std::wstring& path) {
  return FileHandle(
      ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

FileHandle OpenAt(HANDLE parent, std::wstring_view name, ACCESS_MASK access) {
  UNICODE_STRING unicodeName{};
  unicodeName.Buffer = const_cast<PWSTR>(name.data());
  unicodeName.Length = unicodeName.MaximumLength =
      static_cast<USHORT>(name.size() * sizeof(wchar_t));
  OBJECT_ATTRIBUTES attributes{};
  InitializeObjectAttributes(&attributes, &unicodeName, OBJ_CASE_INSENSITIVE, parent, nullptr);
  IO_STATUS_BLOCK status{};
  HANDLE entry = nullptr;
  const NTSTATUS result =
      ::NtCreateFile(&entry, access | SYNCHRONIZE, &attributes, &status, nullptr, 0, kShareAll,
                     FILE_OPEN, FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  return FileHandle(result >= 0 ? entry : nullptr);
}

std::optional<EntryType> TypeOf(HANDLE entry) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!::GetFileInformationByHandleEx(entry, FileAttributeTagInfo, &tag, sizeof tag))
    return std::nullopt;
  if ((tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 ||
      !IsReparseTagNameSurrogate(tag.ReparseTag)) {
    return (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryType::Folder
                                                                : EntryType::File;
  }
  if (tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT && LeadsToVolumeRoot(entry))
    return EntryType::MountedVolume;
  return EntryType::Link;
}

std::optional<DWORD> VolumeOf(HANDLE entry) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(entry, &information)) return std::nullopt;
  return information.dwVolumeSerialNumber;
}

}  // namespace veltrano::platform
