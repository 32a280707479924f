// A lock on the whole of the lock file, which Windows keeps between processes and, on a
// shared folder, between computers.

#include "platform/windows/system_support.h"

namespace veltrano::platform::system {
namespace {

constexpr DWORD kWholeFile = MAXDWORD;  // the low and the high half of the length

}  // namespace

OwnedHandle OpenLockFile(const Folder& folder, const SystemString& name) {
  OwnedHandle lock = Owned(::CreateFileW(
      Child(folder.path, name).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!lock.valid() || TypeOf(lock.get()) != EntryType::File) return {};
  return lock;
}

bool WaitForLock(Handle lock) {
  OVERLAPPED fromStart{};
  if (::LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK, 0, kWholeFile, kWholeFile, &fromStart))
    return true;
  const DWORD error = ::GetLastError();
  return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
}

void Unlock(Handle lock) {
  OVERLAPPED fromStart{};
  ::UnlockFileEx(lock, 0, kWholeFile, kWholeFile, &fromStart);
}

std::optional<FileId> IdOf(Handle file) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(file, &information)) return std::nullopt;
  return FileId{information.dwVolumeSerialNumber,
                (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

std::optional<FileId> IdAt(const Folder& folder, const SystemString& name) {
  const OwnedHandle entry = OpenItself(Child(folder.path, name));
  return entry.valid() ? IdOf(entry.get()) : std::nullopt;
}

}  // namespace veltrano::platform::system
