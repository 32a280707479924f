#pragma once

// Decoders for the formats no library in the toolkit reads the way we need. Picture
// bytes come from the network: every decoder treats them as hostile, checks every
// bound, caps sizes before allocating, and answers nothing for a picture it cannot
// decode whole; none of them can abort or hang the program.

#include <cstdint>
#include <optional>
#include <string_view>

#include "decoders/pixel_bytes.h"

namespace veltrano::decoders {

struct DecodedImage {
  int width = 0;
  int height = 0;
  PixelBytes rgba;  // width * height pixels, 8-bit R G B A, rows top down
};

struct PictureSize {
  int width = 0;
  int height = 0;
};

std::optional<DecodedImage> DecodeJpeg(std::string_view bytes);
// As small as libjpeg's scaling in eighths allows without becoming smaller than
// `atLeast` in either direction: a picture shown shrunk into a small box need not be
// decoded whole.
std::optional<DecodedImage> DecodeJpeg(std::string_view bytes, PictureSize atLeast);
std::optional<DecodedImage> DecodePng(std::string_view bytes);
std::optional<DecodedImage> DecodePcx(std::string_view bytes);

}  // namespace veltrano::decoders
