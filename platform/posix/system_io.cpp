#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/system_support.h"

namespace veltrano::platform::system {

bool Close(Handle handle) {
  return ::close(handle) == 0;
}

std::optional<std::size_t> ReadSome(Handle file, std::span<char> into) {
  for (;;) {
    const ssize_t count = ::read(file, into.data(), into.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) return std::nullopt;
  }
}

std::optional<std::size_t> WriteSome(Handle file, std::string_view bytes) {
  for (;;) {
    const ssize_t count = ::write(file, bytes.data(), bytes.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) return std::nullopt;
  }
}

bool SeekTo(Handle file, std::uint64_t offset) {
  return ::lseek(file, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

bool Flush(Handle file) {
  return ::fsync(file) == 0;
}

// Made for the owner alone until it has the old file's permissions, so that it is never
// more open than the old one was.
Created CreateNew(const Folder& folder, const SystemString& name, Handle like) {
  const int at = folder.handle.get();
  OwnedHandle file(::openat(at, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                            like == kNoHandle ? 0666 : 0600));
  if (!file.valid()) return {{}, errno == EEXIST};
  if (like == kNoHandle) return {std::move(file)};
  struct stat old {};
  if (::fstat(like, &old) != 0 || ::fchmod(file.get(), old.st_mode & 07777) != 0) {
    ::unlinkat(at, name.c_str(), 0);
    return {};
  }
  // Only root may give the file back to its old owner; for anyone else it was theirs.
  static_cast<void>(::fchown(file.get(), old.st_uid, old.st_gid));
  return {std::move(file)};
}

// Linux replaces a file whoever holds it open: never Held.
Replaced Replace(const Folder& folder, const SystemString& from, const SystemString& to) {
  const int at = folder.handle.get();
  return ::renameat(at, from.c_str(), at, to.c_str()) == 0 ? Replaced::Done : Replaced::Failed;
}

bool Remove(const Folder& folder, const SystemString& name) {
  return ::unlinkat(folder.handle.get(), name.c_str(), 0) == 0;
}

void FlushFolder(const Folder& folder) {
  ::fsync(folder.handle.get());
}

}  // namespace veltrano::platform::system
