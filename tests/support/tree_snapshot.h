#pragma once

// Everything below a folder, to tell whether an operation changed anything there.

#include <filesystem>
#include <map>
#include <string>

#include "support/disk.h"

namespace veltrano::testing {

// Each entry's path below `folder`, with what it is and holds: a file's bytes, a
// link's target, a folder's mark. Links are not followed.
inline std::map<std::string, std::string> TreeSnapshot(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> entries;
  std::error_code error;
  for (fs::recursive_directory_iterator at(folder, error), end; !error && at != end;
       at.increment(error)) {
    const fs::path& path = at->path();
    const std::string name = path.lexically_relative(folder).string();
    if (at->is_symlink()) {
      entries[name] = "link to " + fs::read_symlink(path).string();
    } else if (at->is_directory()) {
      entries[name] = "folder";
    } else {
      entries[name] = "file " + ReadDisk(path);
    }
  }
  return entries;
}

}  // namespace veltrano::testing
