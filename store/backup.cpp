#include "store/backup.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/stored_text.h"
#include "platform/zip_archive.h"
#include "store/backup_names.h"
#include "store/product_folders.h"
#include "store/record_files.h"
#include "text/ascii_case.h"

namespace veltrano {
namespace {

using platform::kPathSeparator;
using platform::Utf8FromStored;

struct ProductFiles {
  Text id;
  std::vector<Text> files;
};

// What a backup takes of a product folder: its files of a backup file name. A link is
// passed over rather than followed out of the store; a folder inside is no record.
bool IsBackedUp(const Store& store, const platform::FolderEntry& entry) {
  return !entry.isFolder && !entry.isLink && IsBackupFileName(store.files, entry.name);
}

// Sorted, each once: on Linux a name may stand both in UTF-8 and in code page 936 bytes,
// one entry for the file system's operations (see system_names.cpp).
void SortUnique(std::vector<Text>& names) {
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
}

std::vector<ProductFiles> ListStore(const Store& store) {
  std::vector<Text> ids = ListSubfolders(store.files, store.root, [] {});
  std::erase_if(ids, [&](const Text& id) { return !IsProductId(store.files, id); });
  SortUnique(ids);
  std::vector<ProductFiles> products;
  for (Text& id : ids) {
    ProductFiles product{std::move(id), {}};
    store.files.ListFolder(store.root + product.id, [&](const platform::FolderEntry& entry) {
      if (IsBackedUp(store, entry)) product.files.push_back(entry.name);
    });
    SortUnique(product.files);
    products.push_back(std::move(product));
  }
  return products;
}

// One entry of the zip: a product's folder (no file) or one of its files.
struct Entry {
  std::size_t product = 0;
  const Text* file = nullptr;
};

std::string ZipName(const ProductFiles& product, const Text* file) {
  std::string name = std::string(kZipStoreFolder) + kZipSeparator + Utf8FromStored(product.id);
  name += kZipSeparator;
  if (file) name += Utf8FromStored(*file);
  return name;
}

// Hands the files to the zip, each product's under its lock, which is taken before the
// product's first file is opened and let go once the next product's is wanted.
class StoreFeed final : public platform::ZipFeed {
 public:
  StoreFeed(const Store& store, const std::vector<ProductFiles>& products,
            const std::vector<Entry>& entries, BackupProgress& progress)
      : store_(store), products_(products), entries_(entries), progress_(progress) {}

  std::unique_ptr<platform::FileStream> Open(std::size_t index) override {
    const Entry& entry = entries_[index];
    const Text folder = store_.root + products_[entry.product].id + kPathSeparator;
    if (!locked_ || lockedProduct_ != entry.product) {
      locked_.reset();
      if (!Tell(entry.product)) return nullptr;
      locked_ = store_.files.LockFolder(folder, kProductLockName);
      if (!locked_) return nullptr;
      lockedProduct_ = entry.product;
    }
    return store_.files.OpenFile(folder + *entry.file).stream;
  }

  bool Moved(std::size_t bytes) override {
    bytes_ += bytes;
    return Tell(lockedProduct_);
  }

  void LetGo() { locked_.reset(); }
  bool cancelled() const { return cancelled_; }
  std::uint64_t bytes() const { return bytes_; }

 private:
  bool Tell(std::size_t product) {
    cancelled_ = !progress_.Reading(products_[product].id, product, products_.size(), bytes_);
    return !cancelled_;
  }

  const Store& store_;
  const std::vector<ProductFiles>& products_;
  const std::vector<Entry>& entries_;
  BackupProgress& progress_;
  std::unique_ptr<platform::LockedFolder> locked_;
  std::size_t lockedProduct_ = 0;
  std::uint64_t bytes_ = 0;
  bool cancelled_ = false;
};

// A zip among a product's records would go into the next backup, and into a restore's
// listing as a record; directly in the storage folder it is harmless, since only folders
// are products. Compared as Windows compares names, in UTF-8, where a byte of a Chinese
// character is never taken for an ASCII letter or a separator.
bool IsInsideProductFolder(const Store& store, TextView zipPath) {
  const std::string path = Utf8FromStored(zipPath);
  const std::string root = Utf8FromStored(store.root);
  return StartsWithIgnoringAsciiCase(path, root) &&
         path.find(kPathSeparator.view(), root.size()) != std::string::npos;
}

BackupOutcome Failed(BackupStatus status) {
  BackupOutcome outcome;
  outcome.status = status;
  return outcome;
}

}  // namespace

BackupOutcome BackUpStore(const Store& store, TextView zipPath, BackupProgress& progress) {
  const std::size_t separator = zipPath.raw().rfind(kPathSeparator.view());
  const TextView zipName =
      separator == std::string_view::npos ? zipPath : zipPath.Slice(separator + 1);
  if (!store.files.IsPlainName(zipName) || IsInsideProductFolder(store, zipPath))
    return Failed(BackupStatus::RefusedPlace);

  const std::vector<ProductFiles> products = ListStore(store);
  std::vector<platform::ZipEntryName> names{{std::string(kZipStoreFolder) + kZipSeparator, true}};
  std::vector<Entry> entries{{}};
  BackupOutcome outcome;
  for (std::size_t product = 0; product < products.size(); ++product) {
    names.push_back({ZipName(products[product], nullptr), true});
    entries.push_back({product, nullptr});
    for (const Text& file : products[product].files) {
      names.push_back({ZipName(products[product], &file), false});
      entries.push_back({product, &file});
    }
    outcome.files += products[product].files.size();
  }
  outcome.products = products.size();

  const std::unique_ptr<platform::NewFile> zip = store.files.CreateBeside(zipPath);
  if (!zip) return Failed(BackupStatus::CannotCreate);
  StoreFeed feed(store, products, entries, progress);
  const platform::ZipWriteResult written = platform::WriteZip(*zip, names, feed);
  feed.LetGo();
  switch (written.status) {
    case platform::ZipWriteStatus::Written:
      break;
    case platform::ZipWriteStatus::Cancelled:
      return Failed(BackupStatus::Cancelled);
    case platform::ZipWriteStatus::Unreadable: {
      if (feed.cancelled()) return Failed(BackupStatus::Cancelled);
      BackupOutcome failed = Failed(BackupStatus::CannotRead);
      const Entry& entry = entries[written.entry];
      failed.failedPath = products[entry.product].id + kPathSeparator + *entry.file;
      return failed;
    }
    case platform::ZipWriteStatus::WriteFailed:
      return Failed(BackupStatus::CannotWrite);
  }
  if (!zip->Keep()) return Failed(BackupStatus::CannotWrite);
  outcome.bytes = feed.bytes();
  return outcome;
}

}  // namespace veltrano
