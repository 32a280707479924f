#include "store/store.h"

namespace veltrano {

namespace {

Text StorageFolderOf(TextView runFolder) {
  return Text(runFolder) + platform::kPathSeparator + Ascii("baobeishuju");
}

}  // namespace

Text StoreRootOf(TextView runFolder) {
  return StorageFolderOf(runFolder) + platform::kPathSeparator;
}

Text OpenStoreRoot(platform::FileSystem& files, TextView runFolder) {
  const Text storageFolder = StorageFolderOf(runFolder);
  if (files.Kind(storageFolder) == platform::EntryKind::Missing) files.CreateFolder(storageFolder);
  return StoreRootOf(runFolder);
}

}  // namespace veltrano
