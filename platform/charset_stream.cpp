#include "platform/charset_stream.h"

#include <unicode/ucnv.h>

#include <string>

#include "platform/icu_converter.h"

namespace veltrano::platform {

std::optional<std::u16string> ReadTextInCharset(std::string_view bytes,
                                                std::string_view charsetName) {
  // An empty name would open ICU's default converter.
  if (charsetName.empty()) return std::nullopt;
  const std::string name(charsetName);
  UErrorCode status = U_ZERO_ERROR;
  const ConverterHandle converter(ucnv_open(name.c_str(), &status));
  if (U_FAILURE(status) || !converter) return std::nullopt;
  // Without a substitution byte of 0x1A, invalid sequences read as U+FFFD rather than
  // as the control character U+001A.
  ucnv_setSubstChars(converter.get(), "?", 1, &status);
  status = U_ZERO_ERROR;

  const auto convert = [&](std::u16string& into) {
    return ucnv_toUChars(converter.get(), into.data(), static_cast<int32_t>(into.size()),
                         bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  };
  std::u16string text;
  const int32_t length = convert(text);  // measures
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::u16string();
  status = U_ZERO_ERROR;
  text.resize(length);
  convert(text);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return std::u16string();
  if (text.starts_with(u'\uFEFF')) text.erase(0, 1);
  return text;
}

}  // namespace veltrano::platform
