#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "platform/stored_text.h"
#include "support/links.h"
#include "text/text.h"

namespace veltrano::testing {

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder final {
 public:
  TempFolder() {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = "veltrano-test-";
      for (int letter = 0; letter < 6; ++letter) name += kLetters[random() % kLetters.size()];
      path_ = std::filesystem::temp_directory_path() / name;
      if (std::filesystem::create_directory(path_, error)) return;
    }
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    // Read-only entries too: Windows deletes no read-only file. Links go first, as
    // links: what they lead to is not touched.
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    std::vector<fs::path> links;
    for (fs::recursive_directory_iterator at(path_, ignored), end; !ignored && at != end;
         at.increment(ignored)) {
      if (IsLink(at->path())) {
        links.push_back(at->path());
        at.disable_recursion_pending();
      } else {
        fs::permissions(at->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
      }
    }
    for (const fs::path& link : links) fs::remove(link, ignored);
    fs::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }
  // The folder as the program names it.
  Text text() const {
    const std::u8string utf8 = path_.u8string();
    return platform::StoredFromUtf8(
        std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
  }

 private:
  std::filesystem::path path_;
};

}  // namespace veltrano::testing
