#pragma once

#include "platform/file_system.h"
#include "text/text.h"

namespace veltrano {

// The whole file; an empty path reads as a missing file. A file of more than
// `sizeLimit` bytes, or one there is no memory for, is not read (TooLarge).
platform::FileContent ReadWholeFile(platform::FileSystem& files, TextView path,
                                    std::size_t sizeLimit);

}  // namespace veltrano
