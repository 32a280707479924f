#pragma once

#include <string>
#include <vector>

namespace veltrano::platform {

// The names of the entries of the open folder `folder`, "." and ".." left out, in the
// file system's order; none when it cannot be listed. `folder` keeps its position.
std::vector<std::string> FolderEntryNames(int folder);

}  // namespace veltrano::platform
