/*
 * Reads a file whole, answering Missing for an empty path without asking the file system.
 */
#include "store/whole_file.h"

namespace veltrano {

platform::FileContent ReadWholeFile(platform::FileSystem& files, TextView path,
                                    std::size_t sizeLimit) {
  if (path.empty()) return {platform::ReadStatus::Missing, {}};
  return files.ReadFile(path, sizeLimit);
}

}  // namespace veltrano
