#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/posix/system_support.h"

namespace veltrano::platform::system {
namespace {

// Without blocking: opening a FIFO for reading would wait for a writer. A regular file
// ignores the flag.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;

// A link that leads out of `folder` is refused (EXDEV); before Linux 5.6 every link.
// Most names are no link, and a plain open of them costs less.
int OpenWithinFolder(int folder, const char* name) {
  const int plain = ::openat(folder, name, kReadFlags | O_NOFOLLOW);
  if (plain >= 0 || errno != ELOOP) return plain;
  open_how how{};
  how.flags = kReadFlags;
  how.resolve = RESOLVE_BENEATH;
  const long fd = ::syscall(SYS_openat2, folder, name, &how, sizeof how);
  if (fd < 0 && errno == ENOSYS) errno = ELOOP;
  return static_cast<int>(fd);
}

EntryType TypeOfMode(mode_t mode) {
  if (S_ISLNK(mode)) return EntryType::Link;
  return S_ISDIR(mode) ? EntryType::Folder : EntryType::File;
}

// What a listed entry is, itself: as the listing says, or, where the file system does
// not say, as its status does (a file when neither does).
EntryType ListedType(int folder, const dirent& entry) {
  switch (entry.d_type) {
    case DT_LNK:
      return EntryType::Link;
    case DT_DIR:
      return EntryType::Folder;
    case DT_UNKNOWN: {
      struct stat status {};
      if (::fstatat(folder, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryType::File;
      return TypeOfMode(status.st_mode);
    }
    default:
      return EntryType::File;
  }
}

}  // namespace

Opened OpenFolder(const SystemString& path) {
  OwnedHandle folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid()) return {{}, StatusOfError(errno)};
  return {std::move(folder), ReadStatus::Read};
}

std::optional<EntryType> TypeAtPath(const SystemString& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
  return TypeOfMode(status.st_mode);
}

bool ListEntries(Handle folder, Listing listing,
                 const std::function<void(const ListedEntry&)>& visit) {
  // A description of its own, which the listing moves through and closes.
  const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own < 0) return false;
  DIR* stream = ::fdopendir(own);
  if (stream == nullptr) {
    ::close(own);  // the stream takes the description over only when it is made
    return false;
  }
  while (const dirent* entry = ::readdir(stream)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (listing == Listing::Names) {
      visit({name});
      continue;
    }
    const EntryType type = ListedType(::dirfd(stream), *entry);
    ListedEntry listed{name, type == EntryType::Folder, type == EntryType::Link};
    if (listed.isLink) {
      struct stat target {};
      listed.isFolder =
          ::fstatat(::dirfd(stream), entry->d_name, &target, 0) == 0 && S_ISDIR(target.st_mode);
    }
    visit(listed);
  }
  ::closedir(stream);
  return true;
}

bool Exists(Handle folder, const SystemString& name) {
  struct stat status {};
  return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

OwnedHandle OpenEntry(Handle folder, const SystemString& name) {
  return OwnedHandle(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
}

std::optional<EntryType> TypeOf(Handle entry) {
  struct stat status {};
  if (::fstat(entry, &status) != 0) return std::nullopt;
  return TypeOfMode(status.st_mode);
}

std::optional<Place> PlaceOf(Handle entry) {
  struct statx status {};
  if (::statx(entry, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &status) != 0)
    return std::nullopt;
  return Place{makedev(status.stx_dev_major, status.stx_dev_minor),
               (status.stx_mask & STATX_MNT_ID) != 0 ? status.stx_mnt_id : 0};
}

bool RemoveEntry(Handle folder, const SystemString& name, Handle, EntryType type) {
  return ::unlinkat(folder, name.c_str(), type == EntryType::Folder ? AT_REMOVEDIR : 0) == 0;
}

bool CreateFolder(const SystemString& path) {
  return ::mkdir(path.c_str(), 0777) == 0;
}

Opened OpenForReading(const Folder& folder, const SystemString& name, Links links) {
  OwnedHandle file(links == Links::WithinFolder
                       ? OpenWithinFolder(folder.handle.get(), name.c_str())
                       : ::openat(folder.handle.get(), name.c_str(), kReadFlags));
  if (!file.valid()) return {{}, StatusOfError(errno)};
  struct stat status {};
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
  return {std::move(file), ReadStatus::Read, static_cast<std::uint64_t>(status.st_size)};
}

bool IsReadOnly(const Folder& folder, const SystemString& name, Handle file) {
  struct stat status {};
  // Root may write anything, so the permission bits themselves say "read-only".
  return ::fstat(file, &status) != 0 || (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
         ::faccessat(folder.handle.get(), name.c_str(), W_OK, 0) != 0;
}

}  // namespace veltrano::platform::system
