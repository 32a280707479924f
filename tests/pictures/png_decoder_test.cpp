#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "decoders/decoded_image.h"
#include "picture_fixtures.h"

namespace veltrano::decoders {
namespace {

using testing::PixelAt;
using testing::ReadFixture;
using testing::Rgba;

const char* const kFixtures[] = {
    "png/rgba_3x2.png",           "png/palette_2bit_trns_4x2.png",    "png/grey_16bit_2x2.png",
    "png/rgb_colour_key_2x1.png", "png/grey_1bit_interlaced_9x9.png",
};

void PutBigEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (24 - 8 * i));
}

std::uint32_t GetBigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | std::uint8_t(bytes[at + i]);
  return value;
}

// A chunk is its data length, its type, its data and a CRC of type and data; a changed
// chunk gets a matching CRC so that the decoder looks past it.
void FixCrc(std::string& png, std::size_t typeAt) {
  const std::uint32_t length = GetBigEndian(png, typeAt - 4);
  const auto* typeAndData = reinterpret_cast<const Bytef*>(png.data() + typeAt);
  PutBigEndian(png, typeAt + 4 + length, std::uint32_t(crc32(0, typeAndData, 4 + length)));
}

// The header chunk follows the 8-byte signature; its data begins with width and height.
std::string WithSize(std::string png, std::uint32_t width, std::uint32_t height) {
  PutBigEndian(png, 16, width);
  PutBigEndian(png, 20, height);
  FixCrc(png, 12);
  return png;
}

TEST(DecodePng, TurnsEveryColourTypeAndDepthIntoRgba) {
  // clang-format off
  const testing::ExactPicture pictures[] = {
      {kFixtures[0], 3, 2,
       {{255, 0, 0, 255}, {0, 255, 0, 128},     {0, 0, 255, 0},
        {10, 20, 30, 40}, {255, 255, 255, 255}, {0, 0, 0, 255}}},
      {kFixtures[1], 4, 2,
       {{255, 0, 0, 255},     {0, 255, 0, 128}, {0, 0, 255, 0},   {255, 255, 255, 255},
        {255, 255, 255, 255}, {0, 0, 255, 0},   {0, 255, 0, 128}, {255, 0, 0, 255}}},
      {kFixtures[2], 2, 2,
       {{0, 0, 0, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}, {18, 18, 18, 255}}},
      {kFixtures[3], 2, 1, {{0, 255, 0, 0}, {1, 2, 3, 255}}},
  };
  // clang-format on
  for (const auto& picture : pictures) testing::ExpectDecodedExactly(DecodePng, picture);
}

TEST(DecodePng, PutsInterlacedPassesTogether) {
  const std::optional<DecodedImage> image = DecodePng(ReadFixture(kFixtures[4]));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 9);
  ASSERT_EQ(image->height, 9);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      const int grey = (x + y) % 2 ? 255 : 0;
      EXPECT_EQ(PixelAt(*image, x, y), (Rgba{grey, grey, grey, 255})) << x << ", " << y;
    }
  }
}

TEST(DecodePng, RefusesBrokenAndHostileFiles) {
  const std::string rgba = ReadFixture(kFixtures[0]);
  std::string badCrc = rgba;
  badCrc[30] = char(badCrc[30] ^ 1);
  std::string badDeflate = rgba;
  badDeflate[rgba.find("IDAT") + 4] = '\x7F';  // not a zlib header
  FixCrc(badDeflate, rgba.find("IDAT"));

  const std::string cases[] = {
      badCrc,
      badDeflate,
      WithSize(rgba, 0, 2),
      WithSize(rgba, 20000, 2),      // wider than any picture we take
      WithSize(rgba, 10000, 10000),  // more pixels than any picture we take
      WithSize(rgba, 3, 3),          // more rows than the data holds
      rgba.substr(0, 8) + "garbage that is not a chunk",
  };
  for (const std::string& png : cases) {
    EXPECT_FALSE(DecodePng(png)) << ::testing::PrintToString(png.substr(0, 40));
  }
}

}  // namespace
}  // namespace veltrano::decoders
