#pragma once

#include <string>

#include "platform/native_file_system.h"

namespace veltrano::testing {

// The real file system, except that reads of paths that contain a given text fail, as a
// damaged disk would make them: root can read every file, so permissions cannot.
class FailingFileSystem final : public platform::FileSystem {
 public:
  std::string failReadsOf;  // stored-text bytes; empty: no read fails

  bool IsPlainName(TextView name) override { return real_.IsPlainName(name); }
  platform::EntryKind Kind(TextView path) override { return real_.Kind(path); }
  bool ListFolder(TextView folder,
                  const std::function<void(const platform::FolderEntry&)>& visit) override {
    return real_.ListFolder(folder, visit);
  }
  bool CreateFolder(TextView path) override { return real_.CreateFolder(path); }
  bool RemoveFolder(TextView path) override { return real_.RemoveFolder(path); }
  bool DeleteFile(TextView path) override { return real_.DeleteFile(path); }
  platform::FileContent ReadFile(TextView path) override {
    if (Matches(path, failReadsOf)) return {platform::ReadStatus::Failed, {}};
    return real_.ReadFile(path);
  }
  bool WriteFile(TextView path, std::span<const std::string_view> pieces) override {
    return real_.WriteFile(path, pieces);
  }

 private:
  static bool Matches(TextView path, const std::string& part) {
    return !part.empty() && path.raw().find(part) != std::string_view::npos;
  }
  platform::NativeFileSystem real_;
};

}  // namespace veltrano::testing
