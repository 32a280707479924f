#include "store/whole_file.h"

namespace veltrano {

platform::FileContent ReadWholeFile(platform::FileSystem& files, TextView path) {
  if (path.empty()) return {platform::ReadStatus::Missing, {}};
  return files.ReadFile(path);
}

}  // namespace veltrano
