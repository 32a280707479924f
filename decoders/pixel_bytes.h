#pragma once

// The memory a decoded picture's pixels live in. It comes from calloc, whose large
// blocks are fresh pages the system hands out already zeroed and commits only when they
// are first written: a small file that declares a huge picture and then breaks off
// costs neither the memory nor the time of clearing pixels it never delivers.

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace veltrano::decoders {

template <typename T>
struct ZeroedPagesAllocator {
  using value_type = T;

  ZeroedPagesAllocator() = default;
  template <typename U>
  ZeroedPagesAllocator(const ZeroedPagesAllocator<U>&) {}  // NOLINT: rebinding is implicit

  T* allocate(std::size_t count) {
    if (void* memory = std::calloc(count, sizeof(T))) return static_cast<T*>(memory);
    throw std::bad_alloc();
  }
  void deallocate(T* memory, std::size_t) { std::free(memory); }
  // Elements made without a value keep the zero calloc gave them, instead of being
  // cleared a second time, page by page. So a buffer is sized once, when it is made:
  // one that shrank and grew again would keep the old bytes.
  template <typename U>
  void construct(U*) noexcept {}
  template <typename U, typename... Arguments>
  void construct(U* at, Arguments&&... arguments) {
    ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
  }

  friend bool operator==(ZeroedPagesAllocator, ZeroedPagesAllocator) { return true; }
};

using PixelBytes = std::vector<std::uint8_t, ZeroedPagesAllocator<std::uint8_t>>;

}  // namespace veltrano::decoders
