#pragma once

// How a backup zip names the records: "baobeishuju/<product>/<file>" in UTF-8, as a zip of
// the storage folder made by Explorer or `zip -r` names them; and which files of a product
// folder a backup carries and a restore writes.

#include <string_view>

#include "platform/file_system.h"
#include "platform/temporary_names.h"
#include "store/record_files.h"

namespace veltrano {

inline constexpr std::string_view kZipStoreFolder = "baobeishuju";
inline constexpr char kZipSeparator = '/';

// A plain name, neither the folder's lock file nor what an append killed half-way left
// behind.
inline bool IsBackupFileName(platform::FileSystem& files, const Text& name) {
  return files.IsPlainName(name) && name != Text(kProductLockName) &&
         !platform::IsTemporary(name.view().raw());
}

}  // namespace veltrano
