#pragma once

#include <memory>
#include <string>

#include "support/forwarding_file_system.h"

namespace veltrano::testing {

// The real file system, except that files whose path contains a given text cannot be
// read, as a damaged disk would make them: reading them fails, and so does appending
// to them, which must read their old bytes. Root can read every file, so permissions
// cannot do this.
class FailingFileSystem final : public ForwardingFileSystem {
 public:
  std::string failReadsOf;  // stored-text bytes; empty: no read fails

  platform::FileContent ReadFile(TextView path, std::size_t sizeLimit) override {
    if (Matches(path, failReadsOf)) return {platform::ReadStatus::Failed, {}};
    return real_.ReadFile(path, sizeLimit);
  }
  platform::OpenedFile OpenFile(TextView path) override {
    if (Matches(path, failReadsOf)) return {platform::ReadStatus::Failed, nullptr};
    return real_.OpenFile(path);
  }
  std::unique_ptr<platform::LockedFolder> LockFolder(TextView folder, TextView lockName) override {
    std::unique_ptr<platform::LockedFolder> locked = real_.LockFolder(folder, lockName);
    if (!locked) return nullptr;
    return std::make_unique<Failing>(std::move(locked), failReadsOf);
  }

 private:
  class Failing final : public platform::LockedFolder {
   public:
    Failing(std::unique_ptr<platform::LockedFolder> real, const std::string& failReadsOf)
        : real_(std::move(real)), failReadsOf_(failReadsOf) {}
    bool AppendFile(TextView name, std::span<const std::string_view> pieces) override {
      return !Matches(name, failReadsOf_) && real_->AppendFile(name, pieces);
    }

   private:
    std::unique_ptr<platform::LockedFolder> real_;
    const std::string& failReadsOf_;
  };

  static bool Matches(TextView path, const std::string& part) {
    return !part.empty() && path.raw().find(part) != std::string_view::npos;
  }
};

}  // namespace veltrano::testing
