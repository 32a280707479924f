// A restore from a zip of random bytes into an empty scratch store: whatever the zip
// holds, nothing outside the storage folder may change, and inside it only product
// folders of plain files may appear.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "fuzz/scratch_store.h"
#include "platform/clock.h"
#include "platform/native_file_system.h"
#include "platform/stored_text.h"
#include "store/restore.h"

namespace {

namespace fs = std::filesystem;
using veltrano::fuzzing::ScratchStore;
using veltrano::fuzzing::Write;

class GoOn final : public veltrano::RestoreProgress {
 public:
  bool Restoring(veltrano::TextView, std::size_t, std::size_t) override { return true; }
};

fs::path ZipOf(const ScratchStore& scratch) {
  return scratch.Folder() / "backup.zip";
}

// Every entry outside the storage folder, the zip left out, with what it holds.
std::map<std::string, std::string> Outside(const ScratchStore& scratch) {
  return scratch.Snapshot(
      [&](const fs::path& path) { return path == scratch.Storage() || path == ZipOf(scratch); });
}

// Folders directly in the storage folder, and in each of them plain files alone.
bool StorageHoldsProductsOfFiles(const ScratchStore& scratch) {
  for (const fs::directory_entry& product : fs::directory_iterator(scratch.Storage())) {
    if (product.is_symlink() || !product.is_directory()) return false;
    for (const fs::directory_entry& file : fs::directory_iterator(product.path())) {
      if (file.is_symlink() || !file.is_regular_file()) return false;
    }
  }
  return true;
}

void EmptyStorage(const ScratchStore& scratch) {
  fs::remove_all(scratch.Storage());
  fs::create_directory(scratch.Storage());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchStore scratch("restore-fuzz");
  static veltrano::platform::NativeFileSystem files;
  static const veltrano::platform::SystemClock clock;
  static const auto outside = Outside(scratch);
  const veltrano::Store store{files, clock, scratch.Root()};

  Write(ZipOf(scratch), std::string(reinterpret_cast<const char*>(data), size));
  GoOn progress;
  veltrano::RestoreStore(store, veltrano::platform::StoredFromUtf8(ZipOf(scratch).string()),
                         progress);

  if (Outside(scratch) != outside || !StorageHoldsProductsOfFiles(scratch)) std::abort();
  EmptyStorage(scratch);
  return 0;
}
