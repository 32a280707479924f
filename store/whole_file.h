#pragma once

#include "platform/file_system.h"
#include "text/text.h"

namespace veltrano {

// The whole file; an empty path reads as a missing file.
platform::FileContent ReadWholeFile(platform::FileSystem& files, TextView path);

// Replaces the whole file by its old bytes (every one, those behind a zero byte too)
// followed by the pieces. The old file stays whole when the write fails; a missing
// folder, a read-only file or a file that exists but cannot be read makes it fail.
bool AppendToWholeFile(platform::FileSystem& files, TextView path,
                       std::span<const std::string_view> pieces);

}  // namespace veltrano
