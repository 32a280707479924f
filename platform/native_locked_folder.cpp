#include "platform/native_locked_folder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <random>
#include <vector>

#include "platform/native_folder_entries.h"
#include "platform/native_names.h"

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

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Copies what is left of `from` to the end of `to` through a buffer small enough to
// stay in the processor's cache: holding a large file whole in memory costs about as
// much again as copying it.
bool CopyRest(int from, int to) {
  std::vector<char> buffer(1024 * 1024);
  for (;;) {
    const ssize_t count = ::read(from, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) return true;
    if (!WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(count))))
      return false;
  }
}

constexpr std::size_t kTemporaryLetters = 6;

// A new file in `folder` named after the file it is to replace, for instance
// "标题.txt.veltrano-Q3x9Zb".
FileDescriptor CreateTemporary(int folder, const std::string& native, mode_t mode,
                               std::string& temporary) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = native + std::string(kTemporaryMark);
    for (std::size_t letter = 0; letter < kTemporaryLetters; ++letter)
      temporary += kLetters[random() % kLetters.size()];
    FileDescriptor file(
        ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (file.valid() || errno != EEXIST) return file;
  }
  return FileDescriptor(-1);
}

bool IsTemporaryOf(std::string_view entry, const std::string& native) {
  if (!entry.starts_with(native)) return false;
  entry.remove_prefix(native.size());
  if (!entry.starts_with(kTemporaryMark)) return false;
  entry.remove_prefix(kTemporaryMark.size());
  return entry.size() == kTemporaryLetters &&
         std::all_of(entry.begin(), entry.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) != 0;
         });
}

// Removes what appends to `native` that were killed half-way left behind. Safe only
// under the lock: then no temporary file of that name belongs to a live append.
void RemoveLeftovers(int folder, const std::string& native) {
  for (const std::string& entry : FolderEntryNames(folder)) {
    if (IsTemporaryOf(entry, native)) ::unlinkat(folder, entry.c_str(), 0);
  }
}

bool IsReadOnly(int folder, const std::string& native, const struct stat& status) {
  // Root may write anything, so the permission bits themselves say "read-only".
  return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
         ::faccessat(folder, native.c_str(), W_OK, 0) != 0;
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
bool NativeLockedFolder::AppendFile(TextView name, std::span<const std::string_view> pieces) {
  const std::string native = NativeName(name);
  // Without blocking on a FIFO; anything but a regular file is refused below.
  FileDescriptor old(
      ::openat(folder_.get(), native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!old.valid() && errno != ENOENT) return false;
  struct stat status {};
  if (old.valid() && (::fstat(old.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
                      IsReadOnly(folder_.get(), native, status))) {
    return false;
  }

  RemoveLeftovers(folder_.get(), native);
  std::string temporary;
  FileDescriptor file =
      CreateTemporary(folder_.get(), native, old.valid() ? 0600 : 0666, temporary);
  if (!file.valid()) return false;
  bool written = true;
  if (old.valid()) {
    written = ::fchmod(file.get(), status.st_mode & 07777) == 0;
    // Only root may give the file back to its old owner; for anyone else it was theirs.
    static_cast<void>(::fchown(file.get(), status.st_uid, status.st_gid));
    written = written && CopyRest(old.get(), file.get());
  }
  for (const std::string_view piece : pieces) written = written && WriteAll(file.get(), piece);
  written = written && ::fsync(file.get()) == 0;
  written = file.Close() && written;
  if (!written || ::renameat(folder_.get(), temporary.c_str(), folder_.get(), native.c_str()) != 0) {
    ::unlinkat(folder_.get(), temporary.c_str(), 0);
    return false;
  }
  ::fsync(folder_.get());
  return true;
}

}  // namespace veltrano::platform
