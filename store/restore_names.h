#pragma once

// Where an entry of a backup zip would go in the store, from its name alone.

#include <optional>
#include <string>
#include <variant>

#include "platform/file_system.h"
#include "platform/zip_archive.h"
#include "store/restore.h"
#include "text/text.h"

namespace veltrano {

struct EntryPlace {
  Text productId;
  Text fileName;  // empty for the product folder's own entry
};

// The storage folder's own entry, which restores nothing and is no fault.
struct StorageFolderEntry {};

struct PlacedEntry {
  std::string name;  // UTF-8 for the screen
  std::variant<EntryPlace, StorageFolderEntry, Refusal> place;
};

// The entry's name read as UTF-8 where the zip flags it so, else as code page 936, and
// checked as 创建 checks a product id and the file system a plain name: one level of
// product folder below "baobeishuju/" and, for a file, a plain name that is not the
// lock file's or an append's temporary. A link, a device or a FIFO (by the Unix mode a
// zip made on Linux gives) and anything deeper is NotAFile.
PlacedEntry PlaceEntry(platform::FileSystem& files, const platform::ZipEntryHeader& header);

}  // namespace veltrano
