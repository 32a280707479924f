#pragma once

// The boundary between what a person types or sees (Unicode) and the texts the
// program stores (code page 936 bytes). Every character that code page 936 has keeps
// its code page 936 bytes, the euro sign 0x80 and the private-use codes included; a
// character it lacks (an emoji, a rare symbol) is stored in its GB18030 four-byte form
// instead of becoming "?", and reading turns such a form back into the character.
// A four-byte form is two byte pairs to the text primitives, so no search can match
// inside one.

#include <string>
#include <string_view>

#include "text/text.h"

namespace veltrano::platform {

Text StoredFromUtf16(std::u16string_view text);
std::u16string Utf16FromStored(TextView text);

// UTF-8 here is what the file system and C++ source literals speak. Invalid UTF-8
// reads as substitution characters.
Text StoredFromUtf8(std::string_view utf8);
std::string Utf8FromStored(TextView text);
// Lone surrogates become substitution characters.
std::string Utf8FromUtf16(std::u16string_view units);

// Whether the bytes are text as Windows writes it in code page 936: each one ASCII or
// part of a double-byte character the code page maps. Its names on a disk look so.
bool IsCp936(std::string_view bytes);
// Whether the bytes are valid UTF-8.
bool IsUtf8(std::string_view bytes);

// A Chinese source literal as a stored text: Cp936(u8"标题.txt").
inline Text Cp936(std::u8string_view literal) {
  return StoredFromUtf8(
      std::string_view(reinterpret_cast<const char*>(literal.data()), literal.size()));
}

}  // namespace veltrano::platform
