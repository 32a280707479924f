#pragma once

// Every conversion between code page 936 and Unicode, in two kinds.
//
// Lossless, the boundary between what a person types or sees (Unicode) and the texts
// the program stores (code page 936 bytes): every character that code page 936 has
// keeps its code page 936 bytes, the euro sign 0x80 and the private-use codes included;
// a character it lacks (an emoji, a rare symbol) is stored in its GB18030 four-byte
// form instead of becoming "?", and reading turns such a form back into the character.
// A four-byte form is two byte pairs to the text primitives, so no search can match
// inside one.
//
// Replacing, as the Windows code page functions convert, for the web helpers that
// stand in for them: names ending in "Replacing".
//
// One word for each form: "Stored" is the program's own, lossless form; "Cp936" the
// strict code page (the replacing conversions, IsCp936, a name's byte twin). Only the
// literal helper Cp936(u8"...") and the web helpers AnsiToWide and WideToAnsi keep the
// names the program's conventions fix.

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
// Whether every byte is ASCII: such a text reads the same, a character a byte, in code
// page 936, UTF-8 and Latin-1.
bool IsAscii(std::string_view bytes);

// A Chinese source literal as a stored text, losslessly: Cp936(u8"标题.txt").
inline Text Cp936(std::u8string_view literal) {
  return StoredFromUtf8(
      std::string_view(reinterpret_cast<const char*>(literal.data()), literal.size()));
}

// Invalid byte sequences become substitution characters (U+FFFD).
std::u16string Utf16FromCp936Replacing(std::string_view bytes);
// A character that code page 936 lacks becomes "?".
std::string Cp936FromUtf16Replacing(std::u16string_view text);
// As Cp936FromUtf16Replacing, after each character followed by a non-spacing mark has
// been joined with it into the precomposed character where Unicode has one ("a" and
// the combining acute accent become the one character "á").
std::string PrecomposedCp936FromUtf16Replacing(std::u16string_view text);

}  // namespace veltrano::platform
