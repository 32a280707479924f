#pragma once

// Code page 936 to and from UTF-16, as the web helpers need it: the conversions of
// the Windows code-page functions, not the lossless boundary of stored_text.h.

#include <string>
#include <string_view>

namespace veltrano::platform {

// Invalid byte sequences become substitution characters; the conversion never fails.
std::u16string Cp936ToUtf16(std::string_view bytes);
// A character that code page 936 lacks becomes "?".
std::string Utf16ToCp936(std::u16string_view text);
// As Utf16ToCp936, after each character followed by a non-spacing mark has been
// joined with it into the precomposed character where Unicode has one ("a" and the
// combining acute accent become the one character "á").
std::string Utf16ToCp936Precomposed(std::u16string_view text);

}  // namespace veltrano::platform
