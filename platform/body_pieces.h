#pragma once

// A response body read in the pieces its source has ready, as the HTTP routine and the
// plain fetch both read theirs.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "platform/large_pages.h"

namespace veltrano::platform {

// Appends to `body` while `available(count)` announces bytes, each piece read by
// `read(room, got)` into zero-filled room of the size announced at the end of the body
// so far. False when a read failed: `body` then holds the pieces read before.
template <typename Available, typename Read>
bool ReadBodyPieces(std::string& body, Available&& available, Read&& read) {
  std::uint32_t count = 0;
  while (available(count) && count >= 1) {
    const std::size_t used = body.size();
    // Doubled at least, as the string would grow itself, so that each byte of a body in
    // many small pieces moves a few times only.
    if (used + count > body.capacity())
      ReserveInLargePages(body, std::max<std::size_t>(used + count, body.capacity() * 2));
    body.resize(used + count);
    std::uint32_t got = 0;
    if (!read(std::span<char>(body.data() + used, count), got)) {
      body.resize(used);
      return false;
    }
    body.resize(used + std::min(got, count));
  }
  return true;
}

}  // namespace veltrano::platform
