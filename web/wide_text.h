#pragma once

// Texts to and from the UTF-16 that the HTTP operations speak, with the sizes and the
// terminator rules those operations rely on.

#include <string>
#include <string_view>

#include "text/text.h"

namespace veltrano {

// The UTF-16 little-endian bytes of the text followed by a two-byte terminator, unless
// `dropTerminator`; empty bytes for the empty text. Invalid byte sequences become
// substitution characters.
Bytes AnsiToWide(TextView text, bool dropTerminator = false);

// The text of UTF-16 little-endian bytes up to their first zero unit; an odd last byte
// is ignored, a character that code page 936 lacks becomes "?", and a character
// followed by a non-spacing mark becomes the precomposed character where one exists.
Text WideToAnsi(const Bytes& wide);
// The same for UTF-16 units.
Text WideToAnsi(std::u16string_view units);

// The units of UTF-16 little-endian bytes up to their first zero unit, as a function
// that takes a terminated wide string reads them.
std::u16string WideString(const Bytes& wide);

}  // namespace veltrano
