#pragma once

// The scratch tree of the fuzz targets that write to a store: a storage folder in a run
// folder, a file beside the store and a folder outside it, which nothing may change. On
// a memory file system where one is, so that the appends' syncs cost nothing.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/stored_text.h"
#include "text/text.h"

namespace veltrano::fuzzing {

inline void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class ScratchStore final {
 public:
  explicit ScratchStore(const std::string& target) {
    namespace fs = std::filesystem;
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / ("veltrano-" + target + "-XXXXXX")).string();
    folder_ = ::mkdtemp(pattern.data());
    fs::create_directories(Storage());
    fs::create_directory(folder_ / "outside");
    Write(folder_ / "outside" / "precious.txt", "keep");
    Write(folder_ / "run" / "beside-the-store.txt", "keep");
  }
  ~ScratchStore() { std::filesystem::remove_all(folder_); }
  ScratchStore(const ScratchStore&) = delete;
  ScratchStore& operator=(const ScratchStore&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path Storage() const { return folder_ / "run" / "baobeishuju"; }
  Text Root() const { return platform::StoredFromUtf8(Storage().string()) + Text("/"); }

  // Every entry of the tree, with what it holds, but those that `leaveOut` names, which
  // are left out with everything in them.
  template <typename LeaveOut>
  std::map<std::string, std::string> Snapshot(const LeaveOut& leaveOut) const {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    for (auto at = fs::recursive_directory_iterator(folder_); at != fs::end(at); ++at) {
      const fs::path& path = at->path();
      if (leaveOut(path)) {
        at.disable_recursion_pending();
        continue;
      }
      std::string& entry = entries[path.string()];
      if (at->is_symlink()) {
        entry = "link " + fs::read_symlink(path).string();
      } else if (at->is_regular_file()) {
        std::ifstream in(path, std::ios::binary);
        entry.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      } else {
        entry = "folder";
      }
    }
    return entries;
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace veltrano::fuzzing
