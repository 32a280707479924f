#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include "platform/icu_converter.h"
#include "platform/stored_text.h"

namespace veltrano::platform {
namespace {

UConverter& Converter() {
  return ThreadConverter(Charset::WindowsCp936, Lacking::Replace);
}

}  // namespace

std::u16string Utf16FromCp936Replacing(std::string_view bytes) {
  std::u16string result(bytes.size(), u'\0');  // never more units than bytes
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      ucnv_toUChars(&Converter(), result.data(), static_cast<int32_t>(result.size()), bytes.data(),
                    static_cast<int32_t>(bytes.size()), &status);
  result.resize(U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING ? length : 0);
  return result;
}

std::string Cp936FromUtf16Replacing(std::u16string_view text) {
  std::string result(text.size() * 2, '\0');  // never more than two bytes a unit
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      ucnv_fromUChars(&Converter(), result.data(), static_cast<int32_t>(result.size()), text.data(),
                      static_cast<int32_t>(text.size()), &status);
  result.resize(U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING ? length : 0);
  return result;
}

std::string PrecomposedCp936FromUtf16Replacing(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* composition = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) return Cp936FromUtf16Replacing(text);
  std::u16string joined;
  joined.reserve(text.size());
  UChar32 last = U_SENTINEL;  // the last code point in `joined`
  for (std::size_t i = 0; i < text.size();) {
    UChar32 codePoint = 0;
    U16_NEXT(text.data(), i, text.size(), codePoint);
    const UChar32 precomposed = last != U_SENTINEL && u_charType(codePoint) == U_NON_SPACING_MARK
                                    ? unorm2_composePair(composition, last, codePoint)
                                    : U_SENTINEL;
    if (precomposed >= 0) {
      joined.resize(joined.size() - U16_LENGTH(last));
      codePoint = precomposed;
    }
    joined.append(codePoint > 0xFFFF ? std::u16string{U16_LEAD(codePoint), U16_TRAIL(codePoint)}
                                     : std::u16string(1, static_cast<char16_t>(codePoint)));
    last = codePoint;
  }
  return Cp936FromUtf16Replacing(joined);
}

}  // namespace veltrano::platform
