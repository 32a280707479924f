#pragma once

#include "platform/file_system.h"

namespace veltrano::platform {

// The local file system, names in UTF-8.
class NativeFileSystem final : public FileSystem {
 public:
  bool IsPlainName(TextView name) override;
  EntryKind Kind(TextView path) override;
  bool ListFolder(TextView folder, const std::function<void(const FolderEntry&)>& visit) override;
  bool CreateFolder(TextView path) override;
  bool RemoveFolder(TextView path) override;
  bool DeleteFile(TextView path) override;
  FileContent ReadFile(TextView path, std::size_t sizeLimit) override;
  std::unique_ptr<LockedFolder> LockFolder(TextView folder, TextView lockName) override;
};

// The folder that holds the program file, without a closing separator: "/opt/shop"
// for /opt/shop/veltrano, and the empty text for a program in the root folder.
Text ProgramFolder();

}  // namespace veltrano::platform
