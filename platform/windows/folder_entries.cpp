#include "platform/windows/folder_entries.h"

#include <cstddef>

namespace veltrano::platform {

std::optional<std::vector<WideEntry>> FolderEntries(HANDLE folder) {
  std::vector<WideEntry> entries;
  // Entries hold 64-bit fields: the buffer keeps their alignment.
  std::vector<ULONGLONG> buffer(64 * 1024 / sizeof(ULONGLONG));
  const DWORD size = static_cast<DWORD>(buffer.size() * sizeof(ULONGLONG));
  for (FILE_INFO_BY_HANDLE_CLASS batch = FileIdBothDirectoryRestartInfo;;
       batch = FileIdBothDirectoryInfo) {
    if (!::GetFileInformationByHandleEx(folder, batch, buffer.data(), size)) {
      if (::GetLastError() == ERROR_NO_MORE_FILES) return entries;
      return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const std::byte*>(buffer.data());
    for (;;) {
      const auto& entry = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes);
      const std::wstring_view name(entry.FileName, entry.FileNameLength / sizeof(WCHAR));
      if (name != L"." && name != L"..")
        entries.push_back({std::wstring(name), entry.FileAttributes});
      if (entry.NextEntryOffset == 0) break;
      bytes += entry.NextEntryOffset;
    }
  }
}

}  // namespace veltrano::platform
