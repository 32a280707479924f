#pragma once

// UTF-16 as bytes: little-endian units, the form of Windows' wide strings, which the
// HTTP operations hand over and the web helpers read.

#include <span>
#include <string>
#include <string_view>

namespace veltrano::platform {

// The units' bytes into the first 2 × units.size() bytes of `into`.
inline void PutUtf16LittleEndian(std::u16string_view units, std::span<char> into) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    into[2 * i] = static_cast<char>(units[i] & 0xFF);
    into[2 * i + 1] = static_cast<char>(units[i] >> 8);
  }
}

// The unit that the two bytes at `at` make.
inline char16_t Utf16LittleEndianAt(std::string_view bytes, std::size_t at) {
  return static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                               static_cast<unsigned char>(bytes[at + 1]) << 8);
}

}  // namespace veltrano::platform
