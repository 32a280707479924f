#pragma once

// Whether some holder has the lock of a lock file, asked without waiting for it.

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace veltrano::testing {

inline bool IsLocked(const std::filesystem::path& lockFile) {
#ifdef _WIN32
  const HANDLE file = ::CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  OVERLAPPED fromStart{};
  const bool taken = ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                                  MAXDWORD, MAXDWORD, &fromStart);
  if (taken) ::UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &fromStart);
  ::CloseHandle(file);
  return !taken;
#else
  const int file = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
  if (file < 0) return false;
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  const bool locked = ::fcntl(file, F_OFD_GETLK, &whole) == 0 && whole.l_type != F_UNLCK;
  ::close(file);
  return locked;
#endif
}

}  // namespace veltrano::testing
