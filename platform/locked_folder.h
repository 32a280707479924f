#pragma once

#include <memory>

#include "platform/file_system.h"
#include "platform/system_files.h"

namespace veltrano::platform {

// A new file of `folder` beside `name`, named after it (temporary_names.h), keeping the
// permissions of `like` as CreateNew does; its name in `temporary`.
system::OwnedHandle CreateTemporary(const system::Folder& folder, const system::SystemString& name,
                                    system::Handle like, system::SystemString& temporary);

// A local or shared folder held by a lock on the whole of a lock file in it, which the
// system keeps between processes and, on a shared folder, between computers.
class NativeLockedFolder final : public LockedFolder {
 public:
  // `folder` and `lockName` in the system's form.
  static std::unique_ptr<LockedFolder> Lock(const system::SystemString& folder,
                                            const system::SystemString& lockName);
  ~NativeLockedFolder() override { system::Unlock(lock_.get()); }

  bool AppendFile(TextView name, std::span<const std::string_view> pieces) override;

 private:
  NativeLockedFolder(system::Folder folder, system::OwnedHandle lock)
      : folder_(std::move(folder)), lock_(std::move(lock)) {}

  // Removes what appends to `name` that were killed half-way left behind. Safe only
  // under the lock: then no temporary file of that name belongs to a live append.
  void RemoveLeftovers(const system::SystemString& name);
  bool ReplaceWithPatience(const system::SystemString& from, const system::SystemString& to);

  system::Folder folder_;
  system::OwnedHandle lock_;  // closing it releases the lock too
};

}  // namespace veltrano::platform
