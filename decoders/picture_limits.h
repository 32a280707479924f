#pragma once

// The largest picture a decoder delivers. A product's main picture is a few megapixels
// and is shown shrunk into a box of 200 x 200 pixels; the caps leave room for any honest
// shop picture (a long one of 790 x 16384 as well) while a hostile header cannot make a
// decoder allocate more than 64 MiB for the pixels. A JPEG camera picture larger than
// that is still shown: it is decoded shrunk in eighths, and the cap holds for what comes out.

#include <cstdint>

#include "decoders/decoded_image.h"

namespace veltrano::decoders {

inline constexpr std::int64_t kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 24;  // 64 MiB as RGBA
inline constexpr std::int64_t kMaxPictureBytes = kMaxPicturePixels * 4;

bool FitsPictureLimits(std::int64_t width, std::int64_t height);

// Every pixel zero; the size must fit the limits.
DecodedImage BlankImage(int width, int height);

}  // namespace veltrano::decoders
