#pragma once

// The code page 936 and GB18030 converters that every conversion of stored_text.h
// uses, opened once for each thread: a converter keeps state while it works, so each
// thread keeps its own. charset_stream.cpp alone opens one of its own, for the charset
// a web page names, and closes it again after that one reading.

#include <unicode/ucnv.h>

#include <memory>

namespace veltrano::platform {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterHandle = std::unique_ptr<UConverter, ConverterCloser>;

enum class Charset { WindowsCp936, Gb18030 };
// What a converter does with a byte sequence that is invalid or a character that the
// other side lacks: replace it as the Windows code page functions do (U+FFFD, "?"),
// or stop, so that "has it" can be told from "replaced it".
enum class Lacking { Replace, Stop };

// This thread's converter of the kind, reset.
UConverter& ThreadConverter(Charset charset, Lacking lacking);

// This thread's code page 936 converter that hands each character the code page lacks
// to `lacking`, reset. The callback of a thread's first call stays.
UConverter& ThreadStoringConverter(UConverterFromUCallback lacking);

}  // namespace veltrano::platform
