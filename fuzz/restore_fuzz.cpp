// A restore from a zip of random bytes into an empty scratch store: whatever the zip
// holds, nothing outside the storage folder may change, and inside it only product
// folders of plain files may appear.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/clock.h"
#include "platform/native_file_system.h"
#include "platform/stored_text.h"
#include "store/restore.h"

namespace {

namespace fs = std::filesystem;
using veltrano::Text;

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class GoOn final : public veltrano::RestoreProgress {
 public:
  bool Restoring(veltrano::TextView, std::size_t, std::size_t) override { return true; }
};

// On a memory file system where one is, so that the appends' syncs cost nothing.
class Scratch final {
 public:
  Scratch() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "veltrano-restore-fuzz-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    fs::create_directories(Storage());
    fs::create_directory(folder_ / "outside");
    Write(folder_ / "outside" / "precious.txt", "keep");
    Write(folder_ / "run" / "beside-the-store.txt", "keep");
  }
  ~Scratch() { fs::remove_all(folder_); }

  fs::path Storage() const { return folder_ / "run" / "baobeishuju"; }
  fs::path Zip() const { return folder_ / "backup.zip"; }
  Text Root() const { return veltrano::platform::StoredFromUtf8(Storage().string()) + Text("/"); }

  // Every entry outside the storage folder, the zip left out, with what it holds.
  std::map<std::string, std::string> Outside() const {
    std::map<std::string, std::string> entries;
    for (auto at = fs::recursive_directory_iterator(folder_); at != fs::end(at); ++at) {
      const fs::path& path = at->path();
      if (path == Storage() || path == Zip()) {
        at.disable_recursion_pending();
        continue;
      }
      std::string& entry = entries[path.string()];
      if (at->is_symlink()) {
        entry = "link";
      } else if (at->is_regular_file()) {
        std::ifstream in(path, std::ios::binary);
        entry.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      } else {
        entry = "folder";
      }
    }
    return entries;
  }

  // Folders directly in the storage folder, and in each of them plain files alone.
  bool StorageHoldsProductsOfFiles() const {
    for (const fs::directory_entry& product : fs::directory_iterator(Storage())) {
      if (product.is_symlink() || !product.is_directory()) return false;
      for (const fs::directory_entry& file : fs::directory_iterator(product.path())) {
        if (file.is_symlink() || !file.is_regular_file()) return false;
      }
    }
    return true;
  }

  void EmptyStorage() const {
    fs::remove_all(Storage());
    fs::create_directory(Storage());
  }

 private:
  fs::path folder_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Scratch scratch;
  static veltrano::platform::NativeFileSystem files;
  static const veltrano::platform::SystemClock clock;
  static const auto outside = scratch.Outside();
  const veltrano::Store store{files, clock, scratch.Root()};

  Write(scratch.Zip(), std::string(reinterpret_cast<const char*>(data), size));
  GoOn progress;
  veltrano::RestoreStore(store, veltrano::platform::StoredFromUtf8(scratch.Zip().string()),
                         progress);

  if (scratch.Outside() != outside || !scratch.StorageHoldsProductsOfFiles()) std::abort();
  scratch.EmptyStorage();
  return 0;
}
