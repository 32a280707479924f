#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace veltrano::platform {

// Writes all of the bytes, through short writes.
bool WriteAll(HANDLE file, std::string_view bytes);

// Copies what is left of `from` to the end of `to` through a buffer small enough to
// stay in the processor's cache.
bool CopyRest(HANDLE from, HANDLE to);

// Reads what is left of `from` into `bytes` from `filled` on, growing it when the file
// grew since its size was taken: Read, Failed, or TooLarge past `limit` bytes.
ReadStatus ReadRest(HANDLE from, std::string& bytes, std::size_t& filled, std::size_t limit);

}  // namespace veltrano::platform
