#pragma once

#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/windows/file_handle.h"

namespace veltrano::platform {

// A local or shared folder held by a lock on the whole of a lock file in it, which
// Windows keeps between processes and, on a shared folder, between computers.
class NativeLockedFolder final : public LockedFolder {
 public:
  // `folder` as WidePath gives it, `lockName` as WideName does.
  static std::unique_ptr<LockedFolder> Lock(const std::wstring& folder,
                                            const std::wstring& lockName);
  ~NativeLockedFolder() override;

  bool AppendFile(TextView name, std::span<const std::string_view> pieces) override;

 private:
  NativeLockedFolder(std::wstring path, FileHandle folder, FileHandle lock)
      : path_(std::move(path)), folder_(std::move(folder)), lock_(std::move(lock)) {}

  std::wstring path_;
  FileHandle folder_;
  FileHandle lock_;
};

}  // namespace veltrano::platform
