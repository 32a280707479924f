/*
 * Derives the store's paths from the run folder: the storage folder is the run folder, a separator
 * and "baobeishuju", and the root adds a closing separator. OpenStoreRoot creates the folder only
 * when nothing is there, and HasStorageFolder accepts only a folder.
 */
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

bool HasStorageFolder(platform::FileSystem& files, TextView runFolder) {
  return files.Kind(StorageFolderOf(runFolder)) == platform::EntryKind::Folder;
}

}  // namespace veltrano
