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

}  // namespace veltrano::platform
