#pragma once

#include <memory>

#include "platform/native_file_system.h"

namespace veltrano::testing {

// The real file system, for fakes that change one or two of its operations.
class ForwardingFileSystem : public platform::FileSystem {
 public:
  bool IsPlainName(TextView name) override { return real_.IsPlainName(name); }
  platform::EntryKind Kind(TextView path) override { return real_.Kind(path); }
  bool ListFolder(TextView folder,
                  const std::function<void(const platform::FolderEntry&)>& visit) override {
    return real_.ListFolder(folder, visit);
  }
  bool CreateFolder(TextView path) override { return real_.CreateFolder(path); }
  void DeleteTree(TextView path) override { real_.DeleteTree(path); }
  platform::FileContent ReadFile(TextView path, std::size_t sizeLimit) override {
    return real_.ReadFile(path, sizeLimit);
  }
  platform::OpenedFile OpenFile(TextView path) override { return real_.OpenFile(path); }
  std::unique_ptr<platform::LockedFolder> LockFolder(TextView folder, TextView lockName) override {
    return real_.LockFolder(folder, lockName);
  }
  std::unique_ptr<platform::NewFile> CreateBeside(TextView path) override {
    return real_.CreateBeside(path);
  }
  std::unique_ptr<platform::SeekableFile> OpenSeekable(TextView path) override {
    return real_.OpenSeekable(path);
  }

 protected:
  platform::NativeFileSystem real_;
};

}  // namespace veltrano::testing
