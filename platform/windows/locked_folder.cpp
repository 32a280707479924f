#include "platform/windows/locked_folder.h"

#include <windows.h>

#include <optional>
#include <utility>

#include "platform/native_io.h"
#include "platform/temporary_names.h"
#include "platform/windows/entry_handles.h"
#include "platform/windows/folder_entries.h"
#include "platform/windows/regular_file.h"
#include "platform/windows/wide_paths.h"

namespace veltrano::platform {
namespace {

constexpr DWORD kWholeFile = MAXDWORD;  // the low and the high half of the length

// Waits for the whole lock file. A file system without locks gets its appends
// unlocked, as on Linux.
bool WaitForLock(HANDLE lock) {
  OVERLAPPED fromStart{};
  if (::LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK, 0, kWholeFile, kWholeFile, &fromStart))
    return true;
  const DWORD error = ::GetLastError();
  return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
}

std::optional<std::pair<DWORD, ULONGLONG>> FileIdOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(file, &information)) return std::nullopt;
  return std::pair(information.dwVolumeSerialNumber,
                   (ULONGLONG{information.nFileIndexHigh} << 32) | information.nFileIndexLow);
}

// A new file beside `record`, named after it.
FileHandle CreateTemporary(const std::wstring& record, std::wstring& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string suffix = NewTemporarySuffix();
    temporary = record + std::wstring(suffix.begin(), suffix.end());
    FileHandle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid() || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return FileHandle();
}

// Removes what appends to `name` that were killed half-way left behind. Safe only
// under the lock: then no temporary file of that name belongs to a live append.
void RemoveLeftovers(HANDLE folder, const std::wstring& path, std::wstring_view name) {
  for (const WideEntry& entry : FolderEntries(folder).value_or(std::vector<WideEntry>())) {
    if (IsTemporaryOf<wchar_t>(entry.name, name))
      ::DeleteFileW(WideChild(path, entry.name).c_str());
  }
}

// Another program that holds the record open (a virus scanner, an editor, a copy of
// this program viewing it) keeps it from being replaced until it lets go: tried again
// for a short while before the append fails. Write-through, so that the replacement
// is on the disk when the append says it is done.
bool Replace(const std::wstring& from, const std::wstring& to) {
  constexpr ULONGLONG kPatience = 2000;  // milliseconds
  const ULONGLONG deadline = ::GetTickCount64() + kPatience;
  for (;;) {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    const DWORD error = ::GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION &&
         error != ERROR_LOCK_VIOLATION) ||
        ::GetTickCount64() >= deadline) {
      return false;
    }
    ::Sleep(20);
  }
}

}  // namespace

std::unique_ptr<LockedFolder> NativeLockedFolder::Lock(const std::wstring& folder,
                                                       const std::wstring& lockName) {
  FileHandle opened = OpenFolder(folder);
  if (!opened.valid()) return nullptr;
  const std::wstring lockPath = WideChild(folder, lockName);
  // A deletion of the folder may remove the lock file while we wait for it; the lock
  // then guards nothing, and the lock file the name now leads to is taken instead.
  for (int attempt = 0; attempt < 100; ++attempt) {
    FileHandle lock(::CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                  nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!lock.valid() || TypeOf(lock.get()) != EntryType::File || !WaitForLock(lock.get()))
      return nullptr;
    const FileHandle named = OpenEntry(lockPath);
    if (named.valid() && FileIdOf(named.get()) == FileIdOf(lock.get())) {
      return std::unique_ptr<LockedFolder>(
          new NativeLockedFolder(folder, std::move(opened), std::move(lock)));
    }
  }
  return nullptr;
}

NativeLockedFolder::~NativeLockedFolder() {
  OVERLAPPED fromStart{};
  ::UnlockFileEx(lock_.get(), 0, kWholeFile, kWholeFile, &fromStart);
}

// The new content goes to a temporary file beside the old one, which replaces it only
// once it is on disk: a failed or interrupted write leaves the old file whole.
bool NativeLockedFolder::AppendFile(TextView name, std::span<const std::string_view> pieces) {
  const std::wstring wide = WideName(name);
  const std::wstring record = WideChild(path_, wide);
  std::wstring temporary;
  FileHandle file;
  bool written = true;
  {
    // Closed before the replacement, which an open file would keep from working.
    const RegularFile old(record);
    if (old.failed() || (old.exists() && old.readOnly())) return false;
    RemoveLeftovers(folder_.get(), path_, wide);
    file = CreateTemporary(record, temporary);
    if (!file.valid()) return false;
    if (old.exists()) written = CopyRest(old.get(), file.get());
  }
  for (const std::string_view piece : pieces) written = written && WriteAll(file.get(), piece);
  written = written && ::FlushFileBuffers(file.get());
  written = file.Close() && written;
  if (!written || !Replace(temporary, record)) {
    ::DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace veltrano::platform
