#pragma once

// Everything below a folder, to tell whether an operation changed anything there.

#include <filesystem>
#include <map>
#include <string>

#include "support/disk.h"
#include "support/links.h"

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
    const std::u8string name = path.lexically_relative(folder).u8string();
    std::string& entry = entries[std::string(name.begin(), name.end())];
    if (IsLink(path)) {
      entry = LinkText(path);
      at.disable_recursion_pending();
    } else if (at->is_directory()) {
      entry = "folder";
    } else {
      entry = "file " + ReadDisk(path);
    }
  }
  return entries;
}

}  // namespace veltrano::testing
