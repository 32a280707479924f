#pragma once

// Moving bytes between open files, over each system's reads and writes.

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/system_files.h"

namespace veltrano::platform {

// Writes all of the bytes, through interruptions and short writes.
bool WriteAll(system::Handle file, std::string_view bytes);

// Copies what is left of `from` to the end of `to` through a buffer small enough to
// stay in the processor's cache: holding a large file whole in memory costs about as
// much again as copying it.
bool CopyRest(system::Handle from, system::Handle to);

// Reads what is left of `from` into `bytes` from `filled` on, growing it when the file
// grew since its size was taken: Read, Failed, or TooLarge past `limit` bytes.
ReadStatus ReadRest(system::Handle from, std::string& bytes, std::size_t& filled,
                    std::size_t limit);

}  // namespace veltrano::platform
