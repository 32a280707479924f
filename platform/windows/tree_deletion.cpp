#include "platform/windows/tree_deletion.h"

#include <optional>
#include <vector>

#include "platform/windows/entry_handles.h"
#include "platform/windows/folder_entries.h"

namespace veltrano::platform {
namespace {

// Enough to list a folder, open its entries through it, and delete it.
constexpr ACCESS_MASK kDeletion =
    DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | FILE_LIST_DIRECTORY | FILE_TRAVERSE;

// The entry goes when its last handle closes. A read-only file goes too, as the Linux
// build deletes one: only its folder's permission counts there.
void DeleteOpened(HANDLE entry) {
  FILE_BASIC_INFO basic{};
  if (::GetFileInformationByHandleEx(entry, FileBasicInfo, &basic, sizeof basic) &&
      (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    FILE_BASIC_INFO writable{};  // times of zero stay as they are
    writable.FileAttributes = basic.FileAttributes & ~FILE_ATTRIBUTE_READONLY;
    if (writable.FileAttributes == 0) writable.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    ::SetFileInformationByHandle(entry, FileBasicInfo, &writable, sizeof writable);
  }
  FILE_DISPOSITION_INFO disposition{TRUE};
  ::SetFileInformationByHandle(entry, FileDispositionInfo, &disposition, sizeof disposition);
}

class TreeDeletion final {
 public:
  TreeDeletion(std::optional<DWORD> volume, const std::function<void()>& afterListing)
      : volume_(volume), afterListing_(afterListing) {}

  // A link goes as a link; a folder is emptied first; a volume mounted here stays,
  // and so does every folder above it.
  void Remove(HANDLE entry, EntryType type) {
    if (type == EntryType::MountedVolume) return;
    if (type == EntryType::Folder) {
      if (VolumeOf(entry) != volume_) return;
      Empty(entry);
    }
    DeleteOpened(entry);
  }

 private:
  // Its entries are all collected before any of them goes.
  void Empty(HANDLE folder) {
    std::vector<WideEntry> entries = FolderEntries(folder).value_or(std::vector<WideEntry>());
    std::erase_if(entries, [](const WideEntry& entry) { return entry.name.starts_with(L'.'); });
    if (afterListing_) afterListing_();
    for (const WideEntry& listed : entries) {
      const FileHandle entry = OpenAt(folder, listed.name, kDeletion);
      if (!entry.valid()) continue;
      if (const std::optional<EntryType> type = TypeOf(entry.get())) Remove(entry.get(), *type);
    }
  }

  const std::optional<DWORD> volume_;
  const std::function<void()>& afterListing_;
};

}  // namespace

void DeleteTreeAt(HANDLE parent, std::wstring_view name,
                  const std::function<void()>& afterListing) {
  const FileHandle entry = OpenAt(parent, name, kDeletion);
  const std::optional<EntryType> type = entry.valid() ? TypeOf(entry.get()) : std::nullopt;
  if (!type || *type == EntryType::File) return;  // a file at the path stays
  TreeDeletion(VolumeOf(entry.get()), afterListing).Remove(entry.get(), *type);
}

}  // namespace veltrano::platform
