#include "platform/locked_folder.h"

#include <chrono>
#include <thread>
#include <vector>

#include "platform/file_pair.h"
#include "platform/native_io.h"
#include "platform/temporary_names.h"

namespace veltrano::platform {

std::unique_ptr<LockedFolder> NativeLockedFolder::Lock(const system::SystemString& path,
                                                       const system::SystemString& lockName) {
  system::Opened opened = system::OpenFolder(path);
  if (!opened.handle.valid()) return nullptr;
  system::Folder folder{std::move(opened.handle), path};
  // A deletion of the folder may remove the lock file while we wait for it; the lock
  // then guards nothing, and the lock file the name now leads to is taken instead.
  for (int attempt = 0; attempt < 100; ++attempt) {
    system::OwnedHandle lock = system::OpenLockFile(folder, lockName);
    if (!lock.valid() || !system::WaitForLock(lock.get())) return nullptr;
    const std::optional<system::FileId> locked = system::IdOf(lock.get());
    if (locked && system::IdAt(folder, lockName) == locked) {
      return std::unique_ptr<LockedFolder>(
          new NativeLockedFolder(std::move(folder), std::move(lock)));
    }
    system::Unlock(lock.get());
  }
  return nullptr;
}

void NativeLockedFolder::RemoveLeftovers(const system::SystemString& name) {
  std::vector<system::SystemString> leftovers;
  system::ListEntries(folder_.handle.get(), system::Listing::Names,
                      [&](const system::ListedEntry& entry) {
                        if (IsTemporaryOf(entry.name, system::SystemView(name)))
                          leftovers.emplace_back(entry.name);
                      });
  for (const system::SystemString& leftover : leftovers) system::Remove(folder_, leftover);
}

system::OwnedHandle CreateTemporary(const system::Folder& folder, const system::SystemString& name,
                                    system::Handle like, system::SystemString& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string suffix = NewTemporarySuffix();
    temporary = name + system::SystemString(suffix.begin(), suffix.end());
    system::Created created = system::CreateNew(folder, temporary, like);
    if (!created.nameTaken) return std::move(created.file);
  }
  return system::OwnedHandle();
}

// Another program that holds the record open (a virus scanner, an editor, a copy of
// this program reading it) keeps Windows from replacing it until it lets go: tried
// again for a short while before the append fails.
bool NativeLockedFolder::ReplaceWithPatience(const system::SystemString& from,
                                             const system::SystemString& to) {
  constexpr std::chrono::milliseconds kPatience(2000), kPause(20);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    const system::Replaced replaced = system::Replace(folder_, from, to);
    if (replaced != system::Replaced::Held || std::chrono::steady_clock::now() >= deadline)
      return replaced == system::Replaced::Done;
    std::this_thread::sleep_for(kPause);
  }
}

// The new content goes to a temporary file beside the old one, which replaces it only
// once it is on disk: a failed or interrupted write leaves the old file whole. A file
// under its code page 936 bytes goes on under its proper name, and the byte-named one
// goes once the proper one holds its bytes.
bool NativeLockedFolder::AppendFile(TextView name, std::span<const std::string_view> pieces) {
  const system::SystemName names = system::NameOf(name);
  system::SystemString temporary;
  system::OwnedHandle file;
  bool written = true;
  std::optional<system::SystemString> joinedCp936File;
  {
    // Closed before the replacement, which Windows refuses while a file is open.
    const FilePair old(folder_, names, system::Links::Followed);
    const bool exists = old.status() == ReadStatus::Read;
    if (old.status() == ReadStatus::Failed || (exists && old.readOnly(folder_))) return false;
    RemoveLeftovers(names.name);
    file =
        CreateTemporary(folder_, names.name, exists ? old.keeper() : system::kNoHandle, temporary);
    if (!file.valid()) return false;
    if (exists) written = old.CopyTo(file.get());
    joinedCp936File = old.cp936FileName();
  }
  for (const std::string_view piece : pieces) written = written && WriteAll(file.get(), piece);
  written = written && system::Flush(file.get());
  written = file.Close() && written;
  if (!written || !ReplaceWithPatience(temporary, names.name)) {
    system::Remove(folder_, temporary);
    return false;
  }
  if (joinedCp936File) system::Remove(folder_, *joinedCp936File);
  system::FlushFolder(folder_);
  return true;
}

}  // namespace veltrano::platform
