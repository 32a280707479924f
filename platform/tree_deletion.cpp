#include "platform/tree_deletion.h"

#include <optional>
#include <vector>

namespace veltrano::platform {
namespace {

class TreeDeletion final {
 public:
  TreeDeletion(system::Place place, const std::function<void()>& afterListing)
      : place_(place), afterListing_(afterListing) {}

  // The entry `name` of `folder`, opened as `entry`. A link goes as a link; a folder is
  // emptied first, unless another file system is mounted there, which stays, and so
  // does every folder above it.
  void Remove(system::Handle folder, const system::SystemString& name, system::Handle entry,
              system::EntryType type) {
    if (type == system::EntryType::MountPoint) return;
    if (type == system::EntryType::Folder) {
      if (system::PlaceOf(entry) != place_) return;
      Empty(entry);
    }
    system::RemoveEntry(folder, name, entry, type);
  }

 private:
  // Its entries are all collected before any of them goes; each is opened through the
  // folder, so that a link swapped in for one meanwhile is opened as the link.
  void Empty(system::Handle folder) {
    std::vector<system::SystemString> names;
    system::ListEntries(folder, system::Listing::Names, [&](const system::ListedEntry& entry) {
      if (!entry.name.starts_with('.')) names.emplace_back(entry.name);
    });
    if (afterListing_) afterListing_();
    for (const system::SystemString& name : names) {
      const system::OwnedHandle entry = system::OpenEntry(folder, name);
      const std::optional<system::EntryType> type =
          entry.valid() ? system::TypeOf(entry.get()) : std::nullopt;
      if (type) Remove(folder, name, entry.get(), *type);
    }
  }

  const system::Place place_;
  const std::function<void()>& afterListing_;
};

}  // namespace

void DeleteTreeAt(system::Handle parent, const system::SystemName& name,
                  const std::function<void()>& afterListing) {
  // A product folder brought over from Windows may be there under its code page 936
  // bytes alone; under both names, the proper one goes first.
  const system::SystemString& present = name.Present(
      [&](const system::SystemString& entry) { return system::Exists(parent, entry); });
  const system::OwnedHandle entry = system::OpenEntry(parent, present);
  const std::optional<system::EntryType> type =
      entry.valid() ? system::TypeOf(entry.get()) : std::nullopt;
  if (!type || *type == system::EntryType::File) return;  // a file at the path stays
  const std::optional<system::Place> place = system::PlaceOf(entry.get());
  if (place) TreeDeletion(*place, afterListing).Remove(parent, present, entry.get(), *type);
}

}  // namespace veltrano::platform
