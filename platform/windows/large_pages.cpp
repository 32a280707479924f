#include "platform/large_pages.h"

namespace veltrano::platform {

// Windows hands out large pages only through VirtualAlloc, and only to a program whose
// user holds the right to lock pages in memory, which a seller's account lacks.
void ReserveInLargePages(std::string& bytes, std::size_t size) {
  bytes.reserve(size);
}

}  // namespace veltrano::platform
