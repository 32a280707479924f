#pragma once

// Shows texts and bytes readably in test failures: texts in UTF-8, bytes escaped.

#include <ostream>

#include "platform/stored_text.h"
#include "text/text.h"

namespace veltrano {

inline void PrintTo(TextView text, std::ostream* out) {
  *out << '"' << platform::Utf8FromStored(text) << '"';
}
inline void PrintTo(const Text& text, std::ostream* out) {
  PrintTo(text.view(), out);
}
inline void PrintTo(const Bytes& bytes, std::ostream* out) {
  *out << bytes.size() << " bytes \"";
  for (const char c : bytes.raw().substr(0, 200)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      *out << c;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      *out << "\\x" << kHex[byte >> 4] << kHex[byte & 0xF];
    }
  }
  *out << (bytes.size() > 200 ? "\"..." : "\"");
}

}  // namespace veltrano
