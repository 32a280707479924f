#include "platform/posix/native_tree_deletion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/posix/file_descriptor.h"
#include "platform/posix/native_folder_entries.h"

namespace veltrano::platform {
namespace {

// The file system and the mount an open folder lies on. A bind mount of a folder of
// the same file system has a device of its own only in its mount id.
struct Place {
  dev_t device = 0;
  std::uint64_t mount = 0;  // 0 when the kernel does not tell

  friend bool operator==(const Place&, const Place&) = default;
};

std::optional<Place> PlaceOf(int folder) {
  struct statx status {};
  if (::statx(folder, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &status) != 0)
    return std::nullopt;
  return Place{makedev(status.stx_dev_major, status.stx_dev_minor),
               (status.stx_mask & STATX_MNT_ID) != 0 ? status.stx_mnt_id : 0};
}

// A folder entry opened as a folder, never through a link: one swapped in for a
// folder after the listing fails here with ELOOP.
FileDescriptor OpenFolderAt(int parent, const std::string& name) {
  return FileDescriptor(
      ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

class TreeDeletion final {
 public:
  TreeDeletion(Place place, const std::function<void()>& afterListing)
      : place_(place), afterListing_(afterListing) {}

  // Empties the open folder depth first; its entries are all collected before any of
  // them goes.
  void Empty(int folder) {
    std::vector<std::string> names = FolderEntryNames(folder);
    std::erase_if(names, [](const std::string& name) { return name.starts_with('.'); });
    if (afterListing_) afterListing_();
    for (const std::string& name : names) {
      // A file or a link goes at once; a folder answers EISDIR.
      if (::unlinkat(folder, name.c_str(), 0) == 0 || (errno != EISDIR && errno != EPERM)) continue;
      FileDescriptor child = OpenFolderAt(folder, name);
      if (!child.valid()) {
        if (errno == ELOOP) ::unlinkat(folder, name.c_str(), 0);  // now a link: it goes itself
        continue;
      }
      if (PlaceOf(child.get()) != place_) continue;  // another file system mounted here stays
      Empty(child.get());
      ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
    }
  }

 private:
  const Place place_;
  const std::function<void()>& afterListing_;
};

}  // namespace

void DeleteTreeAt(int parent, const std::string& name, const std::function<void()>& afterListing) {
  struct stat status {};
  if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (S_ISLNK(status.st_mode)) {  // a link goes as a link
    ::unlinkat(parent, name.c_str(), 0);
    return;
  }
  if (!S_ISDIR(status.st_mode)) return;
  const FileDescriptor folder = OpenFolderAt(parent, name);
  if (!folder.valid()) return;
  const std::optional<Place> place = PlaceOf(folder.get());
  if (!place) return;
  TreeDeletion(*place, afterListing).Empty(folder.get());
  ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

}  // namespace veltrano::platform
