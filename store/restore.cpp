#include "store/restore.h"

#include <array>
#include <map>
#include <memory>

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
  std::map<std::string, std::string> fileNames;  // folded product/file: the name taken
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
    if (!fileNames.try_emplace(FoldedName(path), path).second) {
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
// checksum: never more are read than it claims, however many it would inflate to.
std::optional<std::string> ReadEntry(platform::ZipReader& zip, const FileEntry& entry) {
  const std::unique_ptr<platform::FileStream> stream = zip.OpenEntry(entry.index);
  if (!stream) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(entry.size) + 1, '\0');
  std::size_t filled = 0;
  for (;;) {
    const std::optional<std::size_t> read =
        stream->Read(std::span<char>(bytes).subspan(filled, bytes.size() - filled));
    if (!read) return std::nullopt;
    if (*read == 0) break;
    filled += *read;
    if (filled == bytes.size()) return std::nullopt;
  }
  if (filled != entry.size) return std::nullopt;
  bytes.resize(filled);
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

  std::size_t entriesDone = 0;
  for (const ProductEntries& product : products) {
    if (!progress.Restoring(product.id, entriesDone, entryCount)) {
      outcome.status = RestoreStatus::Cancelled;
      return outcome;
    }
    const Text folder = store.root + product.id;
    bool changed = false;
    if (store.files.Kind(folder) == platform::EntryKind::Missing) {
      // As 创建 makes it, its id checked by the same rules; the log's line of its
      // creation is the restore's own below.
      if (!store.files.CreateFolder(folder)) {
        for (const FileEntry& entry : product.files)
          outcome.files.push_back({product.id, entry.fileName, FileChange::Failed});
        entriesDone += product.files.size();
        continue;
      }
      outcome.createdProducts.push_back(product.id);
      changed = true;
    }
    const std::unique_ptr<platform::LockedFolder> locked =
        store.files.LockFolder(folder + kPathSeparator, kProductLockName);
    for (const FileEntry& entry : product.files) {
      if (&entry != &product.files.front() &&
          !progress.Restoring(product.id, entriesDone, entryCount)) {
        outcome.status = RestoreStatus::Cancelled;
        break;
      }
      ++entriesDone;
      const std::optional<std::string> backup = ReadEntry(*zip, entry);
      if (!backup) {
        outcome.refused.push_back(
            {platform::Utf8FromStored(product.id + kPathSeparator + entry.fileName),
             Refusal::Damaged});
        continue;
      }
      const FileChange change =
          locked ? RestoreFile(store, *locked, folder + kPathSeparator + entry.fileName, entry,
                               *backup)
                 : FileChange::Failed;
      changed = changed || change == FileChange::Created || change == FileChange::Extended ||
                change == FileChange::Merged;
      outcome.files.push_back({product.id, entry.fileName, change});
    }
    if (changed && locked) AppendLogLine(store, *locked, platform::Cp936(u8"从备份恢复"));
    if (outcome.status == RestoreStatus::Cancelled) return outcome;
  }
  return outcome;
}

}  // namespace veltrano
