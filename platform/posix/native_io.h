#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace veltrano::platform {

// Writes all of the bytes, through interruptions and short writes.
bool WriteAll(int fd, std::string_view bytes);

// Copies what is left of `from` to the end of `to` through a buffer small enough to
// stay in the processor's cache: holding a large file whole in memory costs about as
// much again as copying it.
bool CopyRest(int from, int to);

// Reads what is left of `from` into `bytes` from `filled` on, growing it when the file
// grew since its size was taken: Read, Failed, or TooLarge past `limit` bytes.
ReadStatus ReadRest(int from, std::string& bytes, std::size_t& filled, std::size_t limit);

}  // namespace veltrano::platform
