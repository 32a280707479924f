/*
 * Appends by reading the whole old file and writing it back through WriteFile, the old bytes first
 * and then the pieces.
 */
#include "platform/file_system.h"

#include <vector>

namespace veltrano::platform {

bool FileSystem::AppendFile(TextView path, std::span<const std::string_view> pieces) {
  const FileContent old = ReadFile(path);
  if (old.status == ReadStatus::Failed) return false;
  // The old bytes go in as one view ahead of the pieces.
  std::vector<std::string_view> joined{old.bytes.raw()};
  joined.insert(joined.end(), pieces.begin(), pieces.end());
  return WriteFile(path, joined);
}

}  // namespace veltrano::platform
