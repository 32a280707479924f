#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace veltrano::platform {

struct WideEntry {
  std::wstring name;
  DWORD attributes = 0;
};

// The entries of the open folder `folder`, "." and ".." left out, in the file
// system's order, from its first each time; nothing when it cannot be listed.
std::optional<std::vector<WideEntry>> FolderEntries(HANDLE folder);

}  // namespace veltrano::platform
