#pragma once

// Backing up every record of the store into one zip that the seller keeps elsewhere.

#include <cstdint>
#include <string>

#include "store/store.h"
#include "text/text.h"

namespace veltrano {

// Told what a backup is reading; the window shows it and may cancel.
class BackupProgress {
 public:
  virtual ~BackupProgress() = default;

  // Before each product and after each piece read: the product being read, how many
  // products came before it of how many there are, and the bytes read so far of all
  // products. False cancels the backup at once.
  virtual bool Reading(TextView productId, std::size_t productsDone, std::size_t productCount,
                       std::uint64_t bytesDone) = 0;
};

enum class BackupStatus {
  Written,
  Cancelled,
  // The zip's path lies inside a product folder, or its name is no plain file name.
  RefusedPlace,
  // No new file could be made in the chosen folder.
  CannotCreate,
  // A record could not be read: `failedPath` names it.
  CannotRead,
  // Writing the zip failed (a full disk) or it did not read back whole.
  CannotWrite,
};

struct BackupOutcome {
  BackupStatus status = BackupStatus::Written;
  Text failedPath;  // product/file, for CannotRead
  std::size_t products = 0;
  std::size_t files = 0;
  std::uint64_t bytes = 0;
};

// Writes every product folder of the store, and every file in it, into a new zip at
// `zipPath` (a stored path, like every path): entries "baobeishuju/<product>/<file>"
// named in UTF-8 with the zip's UTF-8 flag, bytes as on the disk, deflated. A product's
// files are listed and read under its lock, as appends take it, so each is in the zip
// as it stood between two appends. The lock file, leftovers of killed appends, links
// and folders inside a product folder are left out. The zip is written under a
// temporary name beside `zipPath`, read back with every entry's checksum checked, and
// only then renamed to `zipPath`, replacing a file there: a failure or a cancel leaves
// neither a zip at `zipPath` nor the temporary.
BackupOutcome BackUpStore(const Store& store, TextView zipPath, BackupProgress& progress);

// What the window shows afterwards, in UTF-8 for the screen.
std::u8string BackupSummary(const BackupOutcome& outcome);

}  // namespace veltrano
