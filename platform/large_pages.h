#pragma once

// Memory for large bodies. Every fresh 4 KiB page costs a fault when it is first
// written, and a 10 MiB body is thousands of them, more than the time to copy it; the
// system can hand out pages of 2 MiB instead when it is asked to for a range.

#include <cstddef>
#include <string>

namespace veltrano::platform {

// Room in `bytes` for `size` bytes in all, where the system may use large pages. Only
// room not yet written gains, so this comes before the bytes are filled in; a system
// that does not take the advice leaves the room as it is.
void ReserveInLargePages(std::string& bytes, std::size_t size);

}  // namespace veltrano::platform
