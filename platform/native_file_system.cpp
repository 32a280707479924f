/*
 * Implements FileSystem by turning each stored path into the system's form and handing it to the
 * platform helpers. A file is reached through its opened parent folder. Reads go through FilePair,
 * so a file split between a properly named part and a code page 936 byte-named part reads as one.
 * ReadFile follows links wherever they lead; OpenFile keeps them within the folder and wraps the
 * open pair as a stream. Each call opens what it works on itself.
 */
#include "platform/native_file_system.h"

#include <utility>

#include "platform/file_pair.h"
#include "platform/locked_folder.h"
#include "platform/native_io.h"
#include "platform/parent_folder.h"
#include "platform/plain_names.h"
#include "platform/seekable_files.h"
#include "platform/tree_deletion.h"

namespace veltrano::platform {
namespace {

// The pair is kept only when it reads, so callers need only test the pointer.
struct OpenedPair {
  ReadStatus status = ReadStatus::Missing;
  std::unique_ptr<FilePair> file;  // there when Read
};

OpenedPair OpenPair(TextView path, system::Links links) {
  const ParentFolder parent = OpenParentFolder(path);
  // A missing or failing parent folder passes its status on, and no pair is made.
  if (parent.status != ReadStatus::Read) return {parent.status, nullptr};
  auto file = std::make_unique<FilePair>(parent.folder, parent.name, links);
  const ReadStatus status = file->status();
  // A Missing or Failed pair is destroyed here, with whatever of it was opened.
  return {status, status == ReadStatus::Read ? std::move(file) : nullptr};
}

// Each Read carries on across both parts in order through ReadNext. Both parts stay open until the
// stream goes.
class FilePairStream final : public FileStream {
 public:
  explicit FilePairStream(std::unique_ptr<FilePair> file) : file_(std::move(file)) {}

  std::optional<std::size_t> Read(std::span<char> into) override { return file_->ReadNext(into); }

 private:
  std::unique_ptr<FilePair> file_;
};

}  // namespace

bool NativeFileSystem::IsPlainName(TextView name) {
  return IsPlainFileName(name);
}

EntryKind NativeFileSystem::Kind(TextView path) {
  // An empty path never reaches the system. A type that cannot be found also counts as Missing.
  const std::optional<system::EntryType> type =
      path.empty() ? std::nullopt : system::TypeAtPath(system::SystemPath(path));
  if (!type) return EntryKind::Missing;
  switch (*type) {
    case system::EntryType::File:
      return EntryKind::File;
    case system::EntryType::Link:
      return EntryKind::Link;
    // Folders and mount points both reach the Folder return after the switch.
    case system::EntryType::Folder:
    case system::EntryType::MountPoint:
      break;
  }
  return EntryKind::Folder;
}

bool NativeFileSystem::ListFolder(TextView folder,
                                  const std::function<void(const FolderEntry&)>& visit) {
  // An empty folder path is not listed at all.
  if (folder.empty()) return false;
  const system::Opened opened = system::OpenFolder(system::SystemPath(folder));
  return opened.handle.valid() &&
         system::ListEntries(
             opened.handle.get(), system::Listing::Kinds, [&](const system::ListedEntry& entry) {
               // Names go back to stored text for the visitor; the Kinds listing supplies the
               // folder and link flags.
               visit({system::StoredName(entry.name), entry.isFolder, entry.isLink});
             });
}

bool NativeFileSystem::CreateFolder(TextView path) {
  return !path.empty() && system::CreateFolder(system::SystemPath(path));
}

void NativeFileSystem::DeleteTree(TextView path) {
  const ParentFolder parent = OpenParentFolder(path);
  // A parent that is missing or fails to open means nothing is deleted, and nothing is reported.
  if (parent.status == ReadStatus::Read)
    DeleteTreeAt(parent.folder.handle.get(), parent.name, afterListingForDeletion_);
}

FileContent NativeFileSystem::ReadFile(TextView path, std::size_t sizeLimit) {
  const OpenedPair opened = OpenPair(path, system::Links::Followed);
  if (!opened.file) return {opened.status, {}};
  return opened.file->ReadWhole(sizeLimit);
}

OpenedFile NativeFileSystem::OpenFile(TextView path) {
  OpenedPair opened = OpenPair(path, system::Links::WithinFolder);
  if (!opened.file) return {opened.status, nullptr};
  return {ReadStatus::Read, std::make_unique<FilePairStream>(std::move(opened.file))};
}

std::unique_ptr<LockedFolder> NativeFileSystem::LockFolder(TextView folder, TextView lockName) {
  if (folder.empty()) return nullptr;
  // The folder is converted as a path, the lock name as one entry name.
  return NativeLockedFolder::Lock(system::SystemPath(folder), system::NameOf(lockName).name);
}

std::unique_ptr<NewFile> NativeFileSystem::CreateBeside(TextView path) {
  return CreateNativeFileBeside(path);
}

std::unique_ptr<SeekableFile> NativeFileSystem::OpenSeekable(TextView path) {
  return OpenNativeSeekable(path);
}

}  // namespace veltrano::platform
