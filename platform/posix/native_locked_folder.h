#pragma once

#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/posix/file_descriptor.h"

namespace veltrano::platform {

// A local or shared folder held by an open file description lock on a lock file in it.
// Such a lock belongs to this opening of the file, so no other close in the process
// drops it; over NFS and SMB the client hands it to the server as a byte-range lock on
// the whole file, so it holds between computers too. flock() would not do there: before
// Linux 5.5 it never reaches an SMB server, and NFS emulates it with the same
// byte-range locks, which cannot be taken on a folder (not openable for writing).
class NativeLockedFolder final : public LockedFolder {
 public:
  // `folder` and `lockName` as the file system names them.
  static std::unique_ptr<LockedFolder> Lock(const std::string& folder, const std::string& lockName);

  bool AppendFile(TextView name, std::span<const std::string_view> pieces) override;

 private:
  NativeLockedFolder(FileDescriptor folder, FileDescriptor lock)
      : folder_(std::move(folder)), lock_(std::move(lock)) {}

  FileDescriptor folder_;
  FileDescriptor lock_;  // its closing releases the lock
};

}  // namespace veltrano::platform
