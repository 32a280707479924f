// An open file description lock on the lock file. Such a lock belongs to this opening
// of the file, so no other close in the process drops it; over NFS and SMB the client
// hands it to the server as a byte-range lock on the whole file, so it holds between
// computers too. flock() would not do there: before Linux 5.5 it never reaches an SMB
// server, and NFS emulates it with the same byte-range locks, which cannot be taken on
// a folder (not openable for writing).

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/posix/system_support.h"

namespace veltrano::platform::system {
namespace {

// From the start, length 0: to whatever end.
bool SetLock(Handle lock, short type, int command) {
  struct flock whole {};
  whole.l_type = type;
  whole.l_whence = SEEK_SET;
  return ::fcntl(lock, command, &whole) == 0;
}

FileId IdOfStatus(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

OwnedHandle OpenLockFile(const Folder& folder, const SystemString& name) {
  OwnedHandle lock(::openat(folder.handle.get(), name.c_str(),
                            O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
  struct stat status {};
  if (!lock.valid() || ::fstat(lock.get(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
  return lock;
}

bool WaitForLock(Handle lock) {
  while (!SetLock(lock, F_WRLCK, F_OFD_SETLKW)) {
    if (errno == EINTR) continue;
    return errno == ENOLCK || errno == EOPNOTSUPP;
  }
  return true;
}

void Unlock(Handle lock) {
  SetLock(lock, F_UNLCK, F_OFD_SETLK);
}

std::optional<FileId> IdOf(Handle file) {
  struct stat status {};
  if (::fstat(file, &status) != 0) return std::nullopt;
  return IdOfStatus(status);
}

std::optional<FileId> IdAt(const Folder& folder, const SystemString& name) {
  struct stat status {};
  if (::fstatat(folder.handle.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    return std::nullopt;
  return IdOfStatus(status);
}

}  // namespace veltrano::platform::system
