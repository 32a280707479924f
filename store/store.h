#pragma once

// What every store operation works on: the file system, the clock and StoreRoot,
// the storage folder's path with a closing separator.

#include "platform/clock.h"
#include "platform/file_system.h"
#include "text/text.h"

namespace veltrano {

struct Store {
  platform::FileSystem& files;
  const platform::Clock& clock;
  Text root;
};

// run folder + "/baobeishuju/": a program in the root folder has the empty run folder,
// so no separator is doubled.
Text StoreRootOf(TextView runFolder);

// The start-up half of the store: the storage folder "baobeishuju" in the run folder
// is created when no entry of that name exists (a file of that name stays, and the
// product list is then empty). Returns StoreRootOf(runFolder) whether or not the
// folder could be made.
Text OpenStoreRoot(platform::FileSystem& files, TextView runFolder);

// Whether the storage folder is there to hold records: not when the run folder could not
// take it (a program put where its user may not write) or a file has its name.
bool HasStorageFolder(platform::FileSystem& files, TextView runFolder);

}  // namespace veltrano
