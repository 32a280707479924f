#include "platform/icu_converter.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

namespace veltrano::platform {
namespace {

// Code page 936 as Windows defines it: 0x80 is the euro sign, the private-use codes
// are kept.
constexpr const char* kWindowsCp936 = "windows-936-2000";

// Aborts when ICU lacks the converter: without its own data no text can be handled.
ConverterHandle OpenConverter(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  ConverterHandle converter(ucnv_open(name, &status));
  if (U_FAILURE(status) || !converter) {
    std::fprintf(stderr, "ICU has no converter %s: %s\n", name, u_errorName(status));
    std::abort();
  }
  return converter;
}

// A thread's converters live under a thread key, whose destructor is handed them when
// the thread ends. thread_local objects would not do: MinGW frees a thread's
// thread_local storage before it runs their destructors, which then close converters
// read from freed memory.
struct KeptConverters {
  ConverterHandle cp936Replacing;
  ConverterHandle cp936Stopping;
  ConverterHandle gb18030Replacing;
  ConverterHandle gb18030Stopping;
  ConverterHandle storing;

  ConverterHandle& Of(Charset charset, Lacking lacking) {
    const bool replacing = lacking == Lacking::Replace;
    if (charset == Charset::WindowsCp936) return replacing ? cp936Replacing : cp936Stopping;
    return replacing ? gb18030Replacing : gb18030Stopping;
  }
};

pthread_key_t KeptConvertersKey() {
  static const pthread_key_t key = [] {
    pthread_key_t made{};
    const auto destroy = [](void* kept) { delete static_cast<KeptConverters*>(kept); };
    if (pthread_key_create(&made, destroy) != 0) std::abort();
    return made;
  }();
  return key;
}

KeptConverters& ThisThreadsConverters() {
  const pthread_key_t key = KeptConvertersKey();
  auto* kept = static_cast<KeptConverters*>(pthread_getspecific(key));
  if (kept == nullptr) {
    kept = new KeptConverters;
    pthread_setspecific(key, kept);
  }
  return *kept;
}

ConverterHandle OpenKind(Charset charset, Lacking lacking) {
  ConverterHandle converter =
      OpenConverter(charset == Charset::WindowsCp936 ? kWindowsCp936 : "gb18030");
  UErrorCode status = U_ZERO_ERROR;
  switch (lacking) {
    case Lacking::Replace:
      ucnv_setSubstChars(converter.get(), "?", 1, &status);
      break;
    case Lacking::Stop:
      ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &status);
      ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
      break;
  }
  return converter;
}

UConverter& Reset(const ConverterHandle& converter) {
  ucnv_reset(converter.get());
  return *converter;
}

}  // namespace

UConverter& ThreadConverter(Charset charset, Lacking lacking) {
  ConverterHandle& converter = ThisThreadsConverters().Of(charset, lacking);
  if (!converter) converter = OpenKind(charset, lacking);
  return Reset(converter);
}

UConverter& ThreadStoringConverter(UConverterFromUCallback lacking) {
  ConverterHandle& converter = ThisThreadsConverters().storing;
  if (!converter) {
    converter = OpenConverter(kWindowsCp936);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter.get(), lacking, nullptr, nullptr, nullptr, &status);
  }
  return Reset(converter);
}

}  // namespace veltrano::platform
