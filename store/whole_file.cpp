#include "store/whole_file.h"

namespace veltrano {

platform::FileContent ReadWholeFile(platform::FileSystem& files, TextView path) {
  if (path.empty()) return {platform::ReadStatus::Missing, {}};
  return files.ReadFile(path);
}

bool AppendToWholeFile(platform::FileSystem& files, TextView path,
                       std::span<const std::string_view> pieces) {
  return !path.empty() && files.AppendFile(path, pieces);
}

}  // namespace veltrano
