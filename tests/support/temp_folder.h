#pragma once

#include <filesystem>
#include <string>

#include "platform/stored_text.h"
#include "text/text.h"

namespace veltrano::testing {

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder final {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "veltrano-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }
  // The folder as the program names it.
  Text text() const { return platform::StoredFromUtf8(path_.string()); }

 private:
  std::filesystem::path path_;
};

}  // namespace veltrano::testing
