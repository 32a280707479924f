#include "platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace veltrano::platform {

void ReserveInLargePages(std::string& bytes, std::size_t size) {
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  bytes.reserve(size);
  // Only the large pages that lie wholly within the room are asked for.
  const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
  const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = (start + bytes.capacity()) & ~(kLargePage - 1);
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace veltrano::platform
