#pragma once

#include "platform/file_system.h"
#include "text/text.h"

namespace veltrano {

// The whole file; an empty path reads as a missing file.
platform::FileContent ReadWholeFile(platform::FileSystem& files, TextView path);

}  // namespace veltrano
