#pragma once

// How the store writes its entries, and how a search tells where one begins.

#include "text/text.h"

namespace veltrano {

inline constexpr Ascii kLineEnd = "\r\n";
// Before every entry of a record, the first one of the file included.
inline constexpr Ascii kEntrySeparator = "\r\n\r\n";
// Behind a record entry's time stamp, on the same line: 51 hyphens.
inline constexpr Ascii kRule = "---------------------------------------------------";
// Between a log line's time stamp and its message: ten spaces.
inline constexpr Ascii kLogGap = "          ";

}  // namespace veltrano
