#pragma once

// Shows the file system's answers by name in test failures.

#include <ostream>

#include "platform/file_system.h"

namespace veltrano::platform {

inline void PrintTo(ReadStatus status, std::ostream* out) {
  constexpr const char* kNames[] = {"Read", "Missing", "Failed", "TooLarge"};
  *out << kNames[static_cast<int>(status)];
}

inline void PrintTo(EntryKind kind, std::ostream* out) {
  constexpr const char* kNames[] = {"Missing", "File", "Folder", "Link"};
  *out << kNames[static_cast<int>(kind)];
}

}  // namespace veltrano::platform
