// Product ids of random bytes through every store operation that builds a path from
// one (create, append, view, delete) on a scratch store: whatever the id, nothing but
// the folder it names directly under StoreRoot may change. The scratch tree holds a
// product, a file beside the products, a file beside the store and a folder outside it.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/clock.h"
#include "platform/native_file_system.h"
#include "platform/stored_text.h"
#include "store/product_admin.h"
#include "store/record_files.h"
#include "text/primitives.h"

namespace {

namespace fs = std::filesystem;
using veltrano::Text;
using veltrano::TextView;

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// On a memory file system where one is, so that the appends' syncs cost nothing.
class Scratch final {
 public:
  Scratch() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "veltrano-store-fuzz-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    fs::create_directories(Storage());
    fs::create_directory(folder_ / "outside");
    Write(folder_ / "outside" / "precious.txt", "keep");
    Write(folder_ / "run" / "beside-the-store.txt", "keep");
    Write(Storage() / "beside-products.txt", "keep");
    RestoreProducts();
  }
  ~Scratch() { fs::remove_all(folder_); }

  fs::path Storage() const { return folder_ / "run" / "baobeishuju"; }
  Text Root() const { return veltrano::platform::StoredFromUtf8(Storage().string()) + Text("/"); }

  // The products the seeds name, each with a record and a folder of its own: "p"; the
  // euro sign and U+F8F5, which ids of the bytes 0x80 and 0xFF name, so that "\x80/.."
  // would lead back to the storage folder; and 宝贝 in code page 936 bytes, as a store
  // from Windows names it.
  void RestoreProducts() const {
    constexpr const char* kTitles = "\xE6\xA0\x87\xE9\xA2\x98.txt";  // 标题.txt
    const std::pair<const char*, const char*> products[] = {
        {"p", kTitles},
        {"\xE2\x82\xAC", kTitles},
        {"\xEF\xA3\xB5", kTitles},
        {"\xB1\xA6\xB1\xB4", "\xB1\xEA\xCC\xE2.txt"},
    };
    for (const auto& [product, record] : products) {
      if (fs::exists(Storage() / product)) continue;
      fs::create_directories(Storage() / product / "sub");
      Write(Storage() / product / record, "notes");
    }
  }

  // Every entry of the scratch tree but a product folder of one of the `names` directly
  // under the storage folder, with what it holds.
  std::map<std::string, std::string> Snapshot(const std::set<std::string>& names) const {
    std::map<std::string, std::string> entries;
    for (auto at = fs::recursive_directory_iterator(folder_); at != fs::end(at); ++at) {
      const fs::path& path = at->path();
      if (path.parent_path() == Storage() && names.contains(path.filename().string())) {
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
  fs::path folder_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Scratch scratch;
  static veltrano::platform::NativeFileSystem files;
  static const veltrano::platform::SystemClock clock;
  const veltrano::Store store{files, clock, scratch.Root()};

  const Text comboText =
      Text::Raw(std::string(reinterpret_cast<const char*>(data), size));  // up to a zero byte
  // The one folder the id may name: its trimmed text as the file system spells it, in
  // UTF-8 or as code page 936 bytes.
  const Text id = veltrano::TrimSpaces(comboText);
  const std::set<std::string> product{veltrano::platform::Utf8FromStored(id), id.raw()};
  const auto before = scratch.Snapshot(product);

  veltrano::CreateProductFolder(store, comboText);
  veltrano::AppendRecord(store, comboText, Text("entry"), veltrano::RecordKind::Titles);
  veltrano::ViewRecordFile(store, comboText, veltrano::RecordKind::OperationLog);
  veltrano::DeleteProductFolder(store, comboText);

  if (scratch.Snapshot(product) != before) std::abort();
  scratch.RestoreProducts();
  return 0;
}
