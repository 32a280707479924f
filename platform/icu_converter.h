#pragma once

// The one place that opens ICU converters. A converter keeps state while it works, so
// each thread keeps its own.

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

// Aborts when ICU lacks the converter: without its own data no text can be handled.
ConverterHandle OpenConverter(const char* name);

enum class Charset { WindowsCp936, Gb18030 };
// What a converter does with a byte sequence that is invalid or a character that the
// other side lacks: replace it as the Windows code page functions do (U+FFFD, "?"),
// or stop, so that "has it" can be told from "replaced it".
enum class Lacking { Replace, Stop };

// This thread's converter of the kind, reset.
UConverter& ThreadConverter(Charset charset, Lacking lacking);

// This thread's converter in `slot`, made by `open` on the thread's first call for the
// slot, reset. The slots past those of ThreadConverter are the callers' own.
inline constexpr int kStoringConverterSlot = 4;
UConverter& ThreadKeptConverter(int slot, ConverterHandle (*open)());

}  // namespace veltrano::platform
