#pragma once

// The largest picture a decoder accepts. A picture is shown shrunk into a box of at most
// 200 x 200 pixels; the caps leave room for any honest shop or camera picture while a
// hostile header cannot make a decoder allocate more than a bounded amount.

#include <cstdint>

#include "ui/decoders/decoded_image.h"

namespace veltrano::ui {

inline constexpr std::int64_t kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 25;  // 128 MiB as RGBA

bool FitsPictureLimits(std::int64_t width, std::int64_t height);

// Every pixel zero; the size must fit the limits.
DecodedImage BlankImage(int width, int height);

}  // namespace veltrano::ui
