#pragma once

// Owners of ICU converters. A converter keeps state while it works, so each user
// keeps its own, one per thread.

#include <unicode/ucnv.h>

#include <memory>

namespace veltrano::platform {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterHandle = std::unique_ptr<UConverter, ConverterCloser>;

// Code page 936 as Windows defines it: 0x80 is the euro sign, the private-use codes
// are kept.
inline constexpr const char* kWindowsCp936 = "windows-936-2000";
inline constexpr const char* kGb18030 = "gb18030";

// Aborts when ICU lacks the converter: without its own data no text can be handled.
ConverterHandle OpenConverter(const char* name);

}  // namespace veltrano::platform
