#pragma once

// Bringing the records of a backup zip into this store without losing a line on either
// side.

#include <cstdint>
#include <string>
#include <vector>

#include "store/store.h"
#include "text/text.h"

namespace veltrano {

// Told what a restore is doing; the window shows it and may cancel between entries.
class RestoreProgress {
 public:
  virtual ~RestoreProgress() = default;

  // Before each entry of the zip: its product, and how many entries came before it of
  // how many there are. False ends the restore there: the products read whole before it
  // are restored, the product it stops in is left as it is.
  virtual bool Restoring(TextView productId, std::size_t entriesDone, std::size_t entryCount) = 0;
};

// What became of a file of the backup on this side.
enum class FileChange {
  Created,    // missing here: written whole
  Extended,   // this side's file was the start of the backup's: the rest appended
  Merged,     // both sides wrote after they parted: the backup's later entries appended
  Unchanged,  // equal, or the backup's file is the start of this side's
  Kept,       // a file other than a record or the log that differs here: this side's kept
  Failed,     // it could not be read here or written
};

struct RestoredFile {
  Text productId;
  Text fileName;
  FileChange change = FileChange::Unchanged;
};

// Why an entry of the zip was not restored.
enum class Refusal {
  NotInStore,  // not below "baobeishuju/<product>/"
  BadName,     // "..", an absolute path, a drive letter, a backslash, a name that does
               // not decode, a product id that 创建 refuses, a file name that is no
               // plain name or is the lock's
  NameTaken,   // another entry names the same file, as Windows compares names
  NotAFile,    // a link, a device, a FIFO or a folder below a product folder
  Encrypted,   // password-protected
  TooLarge,    // larger than a record may be (kViewLimit)
  Damaged,     // its bytes do not decompress to its size and checksum
};

struct RefusedEntry {
  std::string name;  // UTF-8 for the screen, as the zip names the entry
  Refusal why = Refusal::BadName;
};

enum class RestoreStatus {
  Restored,
  Cancelled,   // what came before the cancel was restored
  CannotOpen,  // not a zip, or one too damaged to list
};

struct RestoreOutcome {
  RestoreStatus status = RestoreStatus::Restored;
  std::vector<Text> createdProducts;
  std::vector<RestoredFile> files;  // in the zip's order
  std::vector<RefusedEntry> refused;
};

// Restores the zip at `zipPath` (a stored path) into the store. Entry names with the
// zip's UTF-8 flag are read as UTF-8, others as code page 936, as Windows' compressed
// folders write them. A product missing here is created, by the rules of 创建. Each file
// of a product ("baobeishuju/<product>/<file>") is compared with this side's, under the
// product's lock: equal, or the backup's the start of this side's: nothing; this side's
// the start of the backup's: the rest appended; otherwise both sides' entries are kept,
// this side's file as it is, followed by the backup's entries after the last entry
// boundary the two share (see entry_format.h). A file other than the three records and
// the log is taken only when missing or extended; when it differs otherwise, this side's
// stays (Kept). Every write is the locked, replacing append of LockedFolder; a product
// that changed gets one line in its log saying it was restored. Hostile entries are
// refused and listed, the rest restored; nothing is written outside the store. Products
// are written on threads of their own while the zip is read on; the entries read and not
// yet written are held up to 32 MB (a larger record alone), and `progress` is told on the
// caller's thread.
RestoreOutcome RestoreStore(const Store& store, TextView zipPath, RestoreProgress& progress);

// What the window shows afterwards, in UTF-8 for the screen: what was created,
// extended, merged and left alone, and every refused entry with why.
std::u8string RestoreSummary(const RestoreOutcome& outcome);

}  // namespace veltrano
