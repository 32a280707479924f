#pragma once

#include "platform/file_system.h"

namespace veltrano::platform {

// The local file system. On Linux names are UTF-8, or code page 936 bytes where a store
// brought over from Windows has them (posix/system_names.cpp); on Windows they are
// UTF-16 and paths may be longer than MAX_PATH.
class NativeFileSystem final : public FileSystem {
 public:
  // `afterListingForDeletion` runs within DeleteTree each time a folder's entries have
  // been collected, before any of them goes: tests change the tree there.
  explicit NativeFileSystem(std::function<void()> afterListingForDeletion = {})
      : afterListingForDeletion_(std::move(afterListingForDeletion)) {}

  bool IsPlainName(TextView name) override;
  EntryKind Kind(TextView path) override;
  bool ListFolder(TextView folder, const std::function<void(const FolderEntry&)>& visit) override;
  bool CreateFolder(TextView path) override;
  void DeleteTree(TextView path) override;
  FileContent ReadFile(TextView path, std::size_t sizeLimit) override;
  OpenedFile OpenFile(TextView path) override;
  std::unique_ptr<LockedFolder> LockFolder(TextView folder, TextView lockName) override;
  std::unique_ptr<NewFile> CreateBeside(TextView path) override;
  std::unique_ptr<SeekableFile> OpenSeekable(TextView path) override;

 private:
  std::function<void()> afterListingForDeletion_;
};

// The folder that holds the program file, without a closing separator: "/opt/shop"
// for /opt/shop/veltrano, and the empty text for a program in the root folder; on
// Windows "C:\Shop" for C:\Shop\veltrano.exe, and "C:" in the root folder.
Text ProgramFolder();

}  // namespace veltrano::platform
