#pragma once

// Moving bytes between files that are open, in each system's own form: a file
// descriptor on Linux, a handle on Windows.

#include <functional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace veltrano::platform {

#ifdef _WIN32
using NativeFile = void*;  // HANDLE
#else
using NativeFile = int;
#endif

// Writes all of the bytes, through interruptions and short writes.
bool WriteAll(NativeFile file, std::string_view bytes);

// Copies what is left of `from` to the end of `to` through a buffer small enough to
// stay in the processor's cache: holding a large file whole in memory costs about as
// much again as copying it.
bool CopyRest(NativeFile from, NativeFile to);

// Reads what is left of `from` into `bytes` from `filled` on, growing it when the file
// grew since its size was taken: Read, Failed, or TooLarge past `limit` bytes.
ReadStatus ReadRest(NativeFile from, std::string& bytes, std::size_t& filled, std::size_t limit);

// The whole of a file of `size` bytes as ReadFile gives it, read by `readInto` (as
// ReadRest reads): TooLarge past `sizeLimit` or when there is no memory for it.
FileContent ReadWhole(
    std::size_t size, std::size_t sizeLimit,
    const std::function<ReadStatus(std::string& bytes, std::size_t& filled)>& readInto);

}  // namespace veltrano::platform
