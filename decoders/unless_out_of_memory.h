#pragma once

// The boundary of every decoder: a picture whose memory the system refuses is no
// picture, not the end of the program.

#include <new>
#include <optional>

#include "decoders/decoded_image.h"

namespace veltrano::decoders {

template <typename Decoding>
std::optional<DecodedImage> UnlessOutOfMemory(Decoding decoding) {
  try {
    return decoding();
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace veltrano::decoders
