#pragma once

// What every picture fuzz target checks beyond the sanitizers: a decoded picture has a
// size within the limits and exactly its pixels.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "decoders/decoded_image.h"
#include "decoders/picture_limits.h"

namespace veltrano::fuzz {

inline std::string_view AsBytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void CheckDecoded(const std::optional<decoders::DecodedImage>& image) {
  if (!image) return;
  if (!decoders::FitsPictureLimits(image->width, image->height) ||
      image->rgba.size() != std::size_t(image->width) * std::size_t(image->height) * 4) {
    __builtin_trap();
  }
}

}  // namespace veltrano::fuzz
