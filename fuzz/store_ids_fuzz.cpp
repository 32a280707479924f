// Product ids of random bytes through every store operation that builds a path from
// one (create, append, view, delete) on a scratch store: whatever the id, nothing but
// the folder it names directly under StoreRoot may change. The scratch tree holds a
// product, a file beside the products, a file beside the store and a folder outside it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "fuzz/scratch_store.h"
#include "platform/clock.h"
#include "platform/native_file_system.h"
#include "platform/stored_text.h"
#include "store/product_admin.h"
#include "store/record_files.h"
#include "text/primitives.h"

namespace {

namespace fs = std::filesystem;
using veltrano::Text;
using veltrano::fuzzing::ScratchStore;
using veltrano::fuzzing::Write;

// The scratch store with a file beside the products and the products the seeds name.
class Scratch final {
 public:
  Scratch() : store_("store-fuzz") {
    Write(Storage() / "beside-products.txt", "keep");
    RestoreProducts();
  }

  fs::path Storage() const { return store_.Storage(); }
  Text Root() const { return store_.Root(); }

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
    return store_.Snapshot([&](const fs::path& path) {
      return path.parent_path() == Storage() && names.contains(path.filename().string());
    });
  }

 private:
  ScratchStore store_;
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
