#include "platform/icu_converter.h"

#include <pthread.h>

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

namespace {

constexpr int kSlots = kStoringConverterSlot + 1;

// A thread's converters live under a thread key, whose destructor is handed them when
// the thread ends. thread_local objects would not do: MinGW frees a thread's
// thread_local storage before it runs their destructors, which then close converters
// read from freed memory.
struct KeptConverters {
  ConverterHandle slots[kSlots];
};

pthread_key_t KeptConvertersKey() {
  static const pthread_key_t key = [] {
    pthread_key_t made{};
    if (pthread_key_create(&made, [](void* kept) { delete static_cast<KeptConverters*>(kept); }) != 0)
      std::abort();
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

template <Charset charset, Lacking lacking>
ConverterHandle OpenKind() {
  ConverterHandle converter = OpenConverter(charset == Charset::WindowsCp936 ? kWindowsCp936 : "gb18030");
  UErrorCode status = U_ZERO_ERROR;
  if (lacking == Lacking::Stop) {
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
  } else {
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
  }
  return converter;
}

}  // namespace

UConverter& ThreadKeptConverter(int slot, ConverterHandle (*open)()) {
  ConverterHandle& converter = ThisThreadsConverters().slots[slot];
  if (!converter) converter = open();
  ucnv_reset(converter.get());
  return *converter;
}

UConverter& ThreadConverter(Charset charset, Lacking lacking) {
  using enum Charset;
  using enum Lacking;
  static constexpr ConverterHandle (*kOpen[2][2])() = {
      {OpenKind<WindowsCp936, Replace>, OpenKind<WindowsCp936, Stop>},
      {OpenKind<Gb18030, Replace>, OpenKind<Gb18030, Stop>},
  };
  const int charsetIndex = static_cast<int>(charset);
  const int lackingIndex = static_cast<int>(lacking);
  return ThreadKeptConverter(charsetIndex * 2 + lackingIndex, kOpen[charsetIndex][lackingIndex]);
}

}  // namespace veltrano::platform
