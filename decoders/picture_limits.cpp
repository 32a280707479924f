#include "decoders/picture_limits.h"

#include <cstddef>

namespace veltrano::decoders {

bool FitsPictureLimits(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

DecodedImage BlankImage(int width, int height) {
  return {width, height, PixelBytes(std::size_t(width) * std::size_t(height) * 4)};
}

}  // namespace veltrano::decoders
