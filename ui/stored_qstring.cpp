#include "ui/stored_qstring.h"

#include "platform/stored_text.h"

namespace veltrano::ui {

QString ToQString(TextView text) {
  // A product's number, most often: a character a byte, with no text in between.
  if (platform::IsAscii(text.raw()))
    return QString::fromLatin1(text.raw().data(), static_cast<qsizetype>(text.size()));
  return QString::fromStdU16String(platform::Utf16FromStored(text));
}

Text StoredFromQString(const QString& text) {
  return platform::StoredFromUtf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
}

QString ToQString(std::u8string_view utf8) {
  return QString::fromUtf8(reinterpret_cast<const char*>(utf8.data()),
                           static_cast<qsizetype>(utf8.size()));
}

}  // namespace veltrano::ui
