#include "platform/icu_converter.h"

#include <cstdio>
#include <cstdlib>

namespace veltrano::platform {

ConverterHandle OpenConverter(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  ConverterHandle converter(ucnv_open(name, &status));
  if (U_FAILURE(status) || !converter) {
    std::fprintf(stderr, "ICU has no converter %s: %s\n", name, u_errorName(status));
    std::abort();
  }
  return converter;
}

UConverter& ThreadConverter(Charset charset, Lacking lacking) {
  thread_local ConverterHandle converters[2][2];
  ConverterHandle& converter = converters[static_cast<int>(charset)][static_cast<int>(lacking)];
  if (!converter) {
    converter = OpenConverter(charset == Charset::WindowsCp936 ? kWindowsCp936 : "gb18030");
    UErrorCode status = U_ZERO_ERROR;
    if (lacking == Lacking::Stop) {
      ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &status);
      ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    } else {
      ucnv_setSubstChars(converter.get(), "?", 1, &status);
    }
  }
  ucnv_reset(converter.get());
  return *converter;
}

}  // namespace veltrano::platform
