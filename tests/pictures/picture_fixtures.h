#pragma once

// The small picture files under tests/pictures/fixtures (their README says what each
// shows) and checks shared by the decoder tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "support/disk.h"
#include "ui/decoders/decoded_image.h"

namespace veltrano::testing {

using Decoder = std::function<std::optional<ui::DecodedImage>(std::string_view)>;

// A name below the fixtures folder, as "png/rgba_3x2.png".
inline std::string ReadFixture(std::string_view name) {
  return ReadDisk(std::filesystem::path(VELTRANO_PICTURE_FIXTURES) / name);
}

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

inline void PrintTo(const Rgba& pixel, std::ostream* out) {
  *out << "rgba(" << pixel.r << ", " << pixel.g << ", " << pixel.b << ", " << pixel.a << ")";
}

inline Rgba PixelAt(const ui::DecodedImage& image, int x, int y) {
  const std::uint8_t* pixel = &image.rgba.at((std::size_t(y) * image.width + x) * 4);
  return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// Lossy formats come back near the colour that was stored.
inline bool IsNear(const Rgba& actual, const Rgba& expected, int tolerance) {
  return std::abs(actual.r - expected.r) <= tolerance &&
         std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance && actual.a == expected.a;
}

// No prefix of a whole file decodes: the decoder must notice every truncation.
inline void ExpectEveryPrefixRefused(const Decoder& decode, const std::string& whole) {
  for (std::size_t length = 0; length < whole.size(); ++length) {
    EXPECT_FALSE(decode(std::string_view(whole).substr(0, length))) << "prefix of " << length;
  }
}

// Any single damaged byte either fails to decode or decodes to a picture whose pixels
// fill its size exactly; under the sanitizers this also shows no read goes astray.
inline void ExpectDamageHandled(const Decoder& decode, const std::string& whole) {
  for (std::size_t at = 0; at < whole.size(); ++at) {
    for (const std::uint8_t flip : {0x01, 0x80, 0xFF}) {
      std::string damaged = whole;
      damaged[at] = char(damaged[at] ^ flip);
      const std::optional<ui::DecodedImage> image = decode(damaged);
      if (image) {
        EXPECT_EQ(image->rgba.size(), std::size_t(image->width) * image->height * 4)
            << "byte " << at;
      }
    }
  }
}

}  // namespace veltrano::testing
