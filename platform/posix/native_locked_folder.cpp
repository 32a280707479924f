#include "platform/posix/native_locked_folder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/native_io.h"
#include "platform/posix/native_file_pair.h"
#include "platform/posix/native_folder_entries.h"
#include "platform/posix/native_names.h"
#include "platform/temporary_names.h"

namespace veltrano::platform {
namespace {

// Waits for the whole lock file. A file system without locks at all (an NFS mount
// whose lock manager cannot be reached) gets its appends unlocked, as before locks.
bool WaitForLock(int lock) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;  // from the start, length 0: to whatever end
  while (::fcntl(lock, F_OFD_SETLKW, &whole) != 0) {
    if (errno == EINTR) continue;
    return errno == ENOLCK || errno == EOPNOTSUPP;
  }
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A new file in `folder` named after the file it is to replace.
FileDescriptor CreateTemporary(int folder, const std::string& native, mode_t mode,
                               std::string& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = native + NewTemporarySuffix();
    FileDescriptor file(
        ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (file.valid() || errno != EEXIST) return file;
  }
  return FileDescriptor(-1);
}

// Removes what appends to `native` that were killed half-way left behind. Safe only
// under the lock: then no temporary file of that name belongs to a live append.
void RemoveLeftovers(int folder, const std::string& native) {
  for (const std::string& entry : FolderEntryNames(folder)) {
    if (IsTemporaryOf<char>(entry, native)) ::unlinkat(folder, entry.c_str(), 0);
  }
}

}  // namespace

std::unique_ptr<LockedFolder> NativeLockedFolder::Lock(const std::string& folder,
                                                       const std::string& lockName) {
  FileDescriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!opened.valid()) return nullptr;
  // A deletion of the folder may remove the lock file while we wait for it; the lock
  // then guards nothing, and the lock file the name now leads to is taken instead.
  for (int attempt = 0; attempt < 100; ++attempt) {
    FileDescriptor lock(::openat(opened.get(), lockName.c_str(),
                                 O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    struct stat locked {};
    if (!lock.valid() || ::fstat(lock.get(), &locked) != 0 || !S_ISREG(locked.st_mode) ||
        !WaitForLock(lock.get())) {
      return nullptr;
    }
    struct stat named {};
    if (::fstatat(opened.get(), lockName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(named, locked)) {
      return std::unique_ptr<LockedFolder>(
          new NativeLockedFolder(std::move(opened), std::move(lock)));
    }
  }
  return nullptr;
}

// The new content goes to a temporary file beside the old one, which is renamed over
// it only once it is on disk: a failed or interrupted write leaves the old file whole.
// A file under its Windows name goes on under its UTF-8 one, and the Windows one goes
// once the UTF-8 one holds its bytes.
bool NativeLockedFolder::AppendFile(TextView name, std::span<const std::string_view> pieces) {
  const FilePair old(folder_.get(), name);
  if (old.failed() || (old.exists() && old.readOnly())) return false;
  const std::string& native = old.properName();

  RemoveLeftovers(folder_.get(), native);
  std::string temporary;
  FileDescriptor file =
      CreateTemporary(folder_.get(), native, old.exists() ? 0600 : 0666, temporary);
  if (!file.valid()) return false;
  bool written = true;
  if (old.exists()) {
    const struct stat& status = old.status();
    written = ::fchmod(file.get(), status.st_mode & 07777) == 0;
    // Only root may give the file back to its old owner; for anyone else it was theirs.
    static_cast<void>(::fchown(file.get(), status.st_uid, status.st_gid));
    written = written && old.CopyTo(file.get());
  }
  for (const std::string_view piece : pieces) written = written && WriteAll(file.get(), piece);
  written = written && ::fsync(file.get()) == 0;
  written = file.Close() && written;
  if (!written ||
      ::renameat(folder_.get(), temporary.c_str(), folder_.get(), native.c_str()) != 0) {
    ::unlinkat(folder_.get(), temporary.c_str(), 0);
    return false;
  }
  old.RemoveWindowsFile();
  ::fsync(folder_.get());
  return true;
}

}  // namespace veltrano::platform
