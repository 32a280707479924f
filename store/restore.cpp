#include "store/restore.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "platform/stored_text.h"
#include "platform/zip_archive.h"
#include "store/product_folders.h"
#include "store/record_files.h"
#include "store/record_merge.h"
#include "store/restore_names.h"
#include "text/ascii_case.h"

namespace veltrano {
namespace {

using platform::kPathSeparator;

struct FileEntry {
  std::size_t index = 0;  // in the zip
  Text fileName;
  std::uint64_t size = 0;  // as the zip claims it
};

struct ProductEntries {
  Text id;
  std::vector<FileEntry> files;
};

// A name as one Windows folder compares it: ASCII letters in either case are one.
std::string FoldedName(std::string_view utf8) {
  std::string folded(utf8);
  for (char& c : folded) c = FoldAscii(c);
  return folded;
}

// The entries to restore, product by product in the zip's order; every other entry is
// refused and listed.
std::vector<ProductEntries> PlanEntries(platform::FileSystem& files, platform::ZipReader& zip,
                                        std::vector<RefusedEntry>& refused) {
  std::vector<ProductEntries> products;
  std::map<std::string, std::size_t> productOf;  // folded id: its place in `products`
  std::set<std::string> fileNames;               // folded product/file
  for (std::size_t index = 0; index < zip.EntryCount(); ++index) {
    const platform::ZipEntryHeader header = zip.Entry(index);
    PlacedEntry placed = PlaceEntry(files, header);
    if (std::holds_alternative<StorageFolderEntry>(placed.place)) continue;
    const auto refuse = [&](Refusal why) { refused.push_back({std::move(placed.name), why}); };
    if (const Refusal* why = std::get_if<Refusal>(&placed.place)) {
      refuse(*why);
      continue;
    }
    const EntryPlace& place = std::get<EntryPlace>(placed.place);
    const std::string id = platform::Utf8FromStored(place.productId);
    auto [product, added] = productOf.try_emplace(FoldedName(id), products.size());
    if (added) products.push_back({place.productId, {}});
    ProductEntries& entries = products[product->second];
    if (entries.id != place.productId) {
      refuse(Refusal::NameTaken);
      continue;
    }
    if (place.fileName.empty()) continue;
    const std::string path = id + '/' + platform::Utf8FromStored(place.fileName);
    if (!fileNames.insert(FoldedName(path)).second) {
      refuse(Refusal::NameTaken);
    } else if (header.encrypted) {
      refuse(Refusal::Encrypted);
    } else if (header.size > kViewLimit) {
      refuse(Refusal::TooLarge);
    } else {
      entries.files.push_back({index, place.fileName, header.size});
    }
  }
  return products;
}

// The entry's bytes, when they are as many as the zip claims and read back to their
// checksum: never more are read than it claims, however many it would inflate to, and
// they are held as they come, so that a zip claiming more than it holds costs no memory.
std::optional<std::string> ReadEntry(platform::ZipReader& zip, const FileEntry& entry) {
  const std::unique_ptr<platform::FileStream> stream = zip.OpenEntry(entry.index);
  if (!stream) return std::nullopt;
  std::string bytes;
  std::array<char, 64 * 1024> piece;
  for (;;) {
    const std::optional<std::size_t> read = stream->Read(piece);
    if (!read) return std::nullopt;
    if (*read == 0) break;
    if (bytes.size() + *read > entry.size) return std::nullopt;
    bytes.append(piece.data(), *read);
  }
  if (bytes.size() != entry.size) return std::nullopt;
  return bytes;
}

std::optional<RecordKind> KindOfFile(TextView fileName) {
  for (const RecordKind kind : {RecordKind::Titles, RecordKind::ConvertedKeywords,
                                RecordKind::PlanMemo, RecordKind::OperationLog}) {
    if (fileName == RecordFileName(kind)) return kind;
  }
  return std::nullopt;
}

// This side's file compared with the backup's and joined to it, under the folder's lock.
FileChange RestoreFile(const Store& store, platform::LockedFolder& folder, TextView path,
                       const FileEntry& entry, std::string_view backup) {
  MergePlan plan{FileChange::Created, 0};
  {
    // Let go before the append: Windows replaces no file that is held open.
    const platform::OpenedFile here = store.files.OpenFile(path);
    if (here.status == platform::ReadStatus::Failed) return FileChange::Failed;
    if (here.stream) {
      const std::optional<MergePlan> planned =
          PlanMerge(*here.stream, backup, KindOfFile(entry.fileName));
      if (!planned) return FileChange::Failed;
      plan = *planned;
    }
  }
  if (plan.change == FileChange::Unchanged || plan.change == FileChange::Kept) return plan.change;
  const std::array<std::string_view, 1> pieces{backup.substr(plan.appendFrom)};
  return folder.AppendFile(entry.fileName, pieces) ? plan.change : FileChange::Failed;
}

// A product's entries as read from the zip, each its bytes or nothing when damaged.
struct ProductJob {
  std::size_t product = 0;
  std::vector<std::optional<std::string>> bytes;  // in the order of the product's files
  std::uint64_t size = 0;
};

struct ProductResult {
  bool created = false;
  std::vector<RestoredFile> files;
  std::vector<RefusedEntry> damaged;
};

// One product restored, under its lock: created when missing, as 创建 makes it (its id
// checked by the same rules; the log's line of its creation is the restore's own), each
// file joined to this side's, then the restore's line in its log when anything changed.
ProductResult RestoreProduct(const Store& store, const ProductEntries& product,
                             const ProductJob& job) {
  ProductResult result;
  const Text folder = store.root + product.id;
  bool changed = false;
  if (store.files.Kind(folder) == platform::EntryKind::Missing) {
    result.created = store.files.CreateFolder(folder);
    changed = result.created;
  }
  const std::unique_ptr<platform::LockedFolder> locked =
      store.files.LockFolder(folder + kPathSeparator, kProductLockName);
  for (std::size_t at = 0; at < product.files.size(); ++at) {
    const FileEntry& entry = product.files[at];
    if (!job.bytes[at]) {
      result.damaged.push_back(
          {platform::Utf8FromStored(product.id + kPathSeparator + entry.fileName),
           Refusal::Damaged});
      continue;
    }
    const FileChange change =
        locked ? RestoreFile(store, *locked, folder + kPathSeparator + entry.fileName, entry,
                             *job.bytes[at])
               : FileChange::Failed;
    changed = changed || change == FileChange::Created || change == FileChange::Extended ||
              change == FileChange::Merged;
    result.files.push_back({product.id, entry.fileName, change});
  }
  if (changed && locked) AppendLogLine(store, *locked, platform::Cp936(u8"从备份恢复"));
  return result;
}

// Products restored on threads of their own while the zip is read on, since each append
// waits for the disk twice: the waits of several overlap, where the file system commits
// them together. The entries read but not yet restored are held up to a bound.
class ProductRestorers final {
 public:
  static constexpr std::size_t kThreads = 8;
  static constexpr std::uint64_t kHeldBytes = 32 * 1024 * 1024;

  ProductRestorers(const Store& store, const std::vector<ProductEntries>& products)
      : store_(store), products_(products), results_(products.size()) {
    for (std::size_t thread = 0; thread < kThreads; ++thread)
      threads_.emplace_back([this] { Work(); });
  }
  ~ProductRestorers() { Finish(); }

  // Waits while the entries held would grow past the bound; one product is always taken.
  void WaitForRoom(std::uint64_t size) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return held_ == 0 || held_ + size <= kHeldBytes; });
  }
  void Add(ProductJob job) {
    std::lock_guard lock(mutex_);
    held_ += job.size;
    jobs_.push_back(std::move(job));
    changed_.notify_all();
  }
  // Once every product added is restored: their results, in the products' order.
  std::vector<std::optional<ProductResult>> Finish() {
    {
      std::lock_guard lock(mutex_);
      ending_ = true;
      changed_.notify_all();
    }
    for (std::thread& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
    return std::move(results_);
  }

 private:
  void Work() {
    for (;;) {
      ProductJob job;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return ending_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      ProductResult result = RestoreProduct(store_, products_[job.product], job);
      std::lock_guard lock(mutex_);
      results_[job.product] = std::move(result);
      held_ -= job.size;
      changed_.notify_all();
    }
  }

  const Store& store_;
  const std::vector<ProductEntries>& products_;
  std::vector<std::optional<ProductResult>> results_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<ProductJob> jobs_;
  std::uint64_t held_ = 0;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

RestoreOutcome RestoreStore(const Store& store, TextView zipPath, RestoreProgress& progress) {
  RestoreOutcome outcome;
  const std::unique_ptr<platform::SeekableFile> file = store.files.OpenSeekable(zipPath);
  const std::unique_ptr<platform::ZipReader> zip = file ? platform::OpenZip(*file) : nullptr;
  if (!zip) {
    outcome.status = RestoreStatus::CannotOpen;
    return outcome;
  }
  const std::vector<ProductEntries> products = PlanEntries(store.files, *zip, outcome.refused);
  std::size_t entryCount = 0;
  for (const ProductEntries& product : products) entryCount += product.files.size();

  // The zip is read here alone, and the window told here alone, on the caller's thread.
  ProductRestorers restorers(store, products);
  std::size_t entriesDone = 0;
  for (std::size_t product = 0;
       product < products.size() && outcome.status == RestoreStatus::Restored; ++product) {
    ProductJob job{product, {}, 0};
    for (const FileEntry& entry : products[product].files) job.size += entry.size;
    restorers.WaitForRoom(job.size);
    for (const FileEntry& entry : products[product].files) {
      if (!progress.Restoring(products[product].id, entriesDone, entryCount)) break;
      ++entriesDone;
      job.bytes.push_back(ReadEntry(*zip, entry));
    }
    if (products[product].files.empty() &&
        !progress.Restoring(products[product].id, entriesDone, entryCount)) {
      outcome.status = RestoreStatus::Cancelled;
    } else if (job.bytes.size() < products[product].files.size()) {
      outcome.status = RestoreStatus::Cancelled;  // the product half read stays as it is
    } else {
      restorers.Add(std::move(job));
    }
  }
  std::vector<std::optional<ProductResult>> results = restorers.Finish();
  for (std::size_t product = 0; product < results.size(); ++product) {
    const std::optional<ProductResult>& result = results[product];
    if (!result) continue;
    if (result->created) outcome.createdProducts.push_back(products[product].id);
    outcome.files.insert(outcome.files.end(), result->files.begin(), result->files.end());
    outcome.refused.insert(outcome.refused.end(), result->damaged.begin(), result->damaged.end());
  }
  return outcome;
}

}  // namespace veltrano
