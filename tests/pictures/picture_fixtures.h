#pragma once

// The small picture files under tests/pictures/fixtures (their README says what each
// shows) and checks shared by the decoder tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decoders/decoded_image.h"
#include "support/disk.h"

namespace veltrano::testing {

using Decoder = std::optional<decoders::DecodedImage> (*)(std::string_view);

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

inline Rgba PixelAt(const decoders::DecodedImage& image, int x, int y) {
  const std::uint8_t* pixel = &image.rgba.at((std::size_t(y) * image.width + x) * 4);
  return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

inline std::vector<Rgba> AllPixels(const decoders::DecodedImage& image) {
  std::vector<Rgba> pixels;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) pixels.push_back(PixelAt(image, x, y));
  }
  return pixels;
}

// A lossless fixture and every pixel it holds, rows top down.
struct ExactPicture {
  const char* file;
  int width, height;
  std::vector<Rgba> pixels;
};

inline void ExpectDecodedExactly(Decoder decode, const ExactPicture& picture) {
  SCOPED_TRACE(picture.file);
  const std::optional<decoders::DecodedImage> image = decode(ReadFixture(picture.file));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, picture.width);
  EXPECT_EQ(image->height, picture.height);
  EXPECT_EQ(AllPixels(*image), picture.pixels);
}

// Lossy formats come back near the colour that was stored.
inline bool IsNear(const Rgba& actual, const Rgba& expected, int tolerance) {
  return std::abs(actual.r - expected.r) <= tolerance &&
         std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance && actual.a == expected.a;
}

}  // namespace veltrano::testing
