/*
 * Converts between code page 936 text and UTF-16 little-endian bytes or units, adding or stopping
 * at the zero unit that wide strings end with.
 */
#include "web/wide_text.h"

#include "platform/stored_text.h"
#include "platform/utf16_bytes.h"

namespace veltrano {

Bytes AnsiToWide(TextView text, bool dropTerminator) {
  if (text.empty()) return Bytes();
  std::u16string units = platform::Utf16FromCp936Replacing(text.raw());
  if (!dropTerminator) units.push_back(u'\0');
  // Two bytes per unit: "ab" with its terminator makes three units, so six bytes.
  std::string bytes(units.size() * 2, '\0');
  platform::PutUtf16LittleEndian(units, bytes);
  return Bytes(std::move(bytes));
}

std::u16string WideString(const Bytes& wide) {
  std::u16string units;
  units.reserve(wide.size() / 2);
  // Stopping at i + 1 leaves out a lone last byte, so five bytes give two units.
  for (std::size_t i = 0; i + 1 < wide.size(); i += 2) {
    const char16_t unit = platform::Utf16LittleEndianAt(wide.raw(), i);
    if (unit == u'\0') break;
    units.push_back(unit);
  }
  return units;
}

Text WideToAnsi(const Bytes& wide) {
  return WideToAnsi(WideString(wide));
}

Text WideToAnsi(std::u16string_view units) {
  return Text::Raw(
      platform::PrecomposedCp936FromUtf16Replacing(units.substr(0, units.find(u'\0'))));
}

}  // namespace veltrano
