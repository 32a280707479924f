#include "platform/code_page_936.h"

#include "platform/icu_converter.h"

namespace veltrano::platform {
namespace {

UConverter& Converter() {
  thread_local ConverterHandle converter = [] {
    ConverterHandle opened = OpenConverter(kWindowsCp936);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setSubstChars(opened.get(), "?", 1, &status);
    return opened;
  }();
  ucnv_reset(converter.get());
  return *converter;
}

}  // namespace

std::u16string Cp936ToUtf16(std::string_view bytes) {
  std::u16string result(bytes.size(), u'\0');  // never more units than bytes
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_toUChars(&Converter(), result.data(), static_cast<int32_t>(result.size()),
                                       bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  result.resize(U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING ? length : 0);
  return result;
}

std::string Utf16ToCp936(std::u16string_view text) {
  std::string result(text.size() * 2, '\0');  // never more than two bytes a unit
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_fromUChars(&Converter(), result.data(), static_cast<int32_t>(result.size()),
                                         text.data(), static_cast<int32_t>(text.size()), &status);
  result.resize(U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING ? length : 0);
  return result;
}

}  // namespace veltrano::platform
