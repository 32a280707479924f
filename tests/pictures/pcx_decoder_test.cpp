#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoders/decoded_image.h"
#include "picture_fixtures.h"

namespace veltrano::decoders {
namespace {

using testing::ReadFixture;
using testing::Rgba;

const char* const kFixtures[] = {
    "pcx/palette_256_5x3.pcx",
    "pcx/rgb_3x2.pcx",
    "pcx/rgba_2x1.pcx",
    "pcx/mono_10x2.pcx",
    "pcx/ega_default_palette_8x2.pcx",
    "pcx/nibbles_header_palette_3x1.pcx",
};

// The palette of the 256-colour fixture: entry i is (i, 255 - i, 100).
Rgba Entry(int index) {
  return {index, 255 - index, 100, 255};
}

const Rgba kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

std::string WithWord(std::string pcx, std::size_t at, int value) {
  pcx[at] = char(value & 0xFF);
  pcx[at + 1] = char(value >> 8);
  return pcx;
}

std::string WithByte(std::string pcx, std::size_t at, int value) {
  pcx[at] = char(value);
  return pcx;
}

TEST(DecodePcx, DecodesEachLayoutWithItsPalette) {
  // clang-format off
  const testing::ExactPicture pictures[] = {
      // Its run of 7s crosses from the second line into the third.
      {kFixtures[0], 5, 3,
       {Entry(1), Entry(2), Entry(200), Entry(200), Entry(200),
        Entry(7), Entry(7), Entry(7),   Entry(7),   Entry(7),
        Entry(7), Entry(7), Entry(255), Entry(3),   Entry(4)}},
      {kFixtures[1], 3, 2,
       {{10, 40, 70, 255},  {20, 50, 80, 255}, {30, 60, 90, 255},
        {250, 0, 128, 255}, {250, 0, 128, 255}, {250, 0, 128, 255}}},
      {kFixtures[2], 2, 1, {{1, 3, 5, 7}, {2, 4, 6, 8}}},
      {kFixtures[3], 10, 2,
       {kWhite, kBlack, kWhite, kBlack, kWhite, kBlack, kWhite, kBlack, kWhite, kBlack,
        kBlack, kBlack, kBlack, kBlack, kBlack, kWhite, kWhite, kWhite, kWhite, kWhite}},
      {kFixtures[4], 8, 2,
       {{0, 0, 0, 255},    {0, 0, 170, 255},    {0, 170, 0, 255},    {0, 170, 170, 255},
        {170, 0, 0, 255},  {170, 0, 170, 255},  {170, 85, 0, 255},   {170, 170, 170, 255},
        {85, 85, 85, 255}, {85, 85, 255, 255},  {85, 255, 85, 255},  {85, 255, 255, 255},
        {255, 85, 85, 255}, {255, 85, 255, 255}, {255, 255, 85, 255}, {255, 255, 255, 255}}},
      {kFixtures[5], 3, 1, {{16, 16, 239, 255}, {240, 240, 15, 255}, {80, 80, 175, 255}}},
  };
  // clang-format on
  for (const auto& picture : pictures) testing::ExpectDecodedExactly(DecodePcx, picture);
}

// Header: 0 maker 0x0A, 1 version, 2 coding, 3 bits a plane, 4-11 window (x0 y0 x1 y1),
// 65 planes, 66 bytes a plane line.
TEST(DecodePcx, RefusesBrokenAndHostileHeaders) {
  const std::string rgb = ReadFixture(kFixtures[1]);
  const std::string palette256 = ReadFixture(kFixtures[0]);
  const std::string cases[] = {
      WithByte(rgb, 0, 0x0B),
      WithByte(rgb, 1, 6),
      WithByte(rgb, 2, 0),
      WithByte(rgb, 3, 3),
      WithByte(rgb, 65, 0),
      WithByte(rgb, 65, 2),  // two planes of 8 bits mean nothing
      WithByte(rgb, 65, 5),
      WithWord(rgb, 4, 3),                             // left edge right of the right edge
      WithWord(rgb, 66, 2),                            // lines too short for 3 pixels
      WithWord(WithWord(rgb, 8, 0xFFFF), 10, 0xFFFF),  // 65536 x 65536
      WithWord(WithWord(WithWord(rgb, 8, 15999), 10, 1999), 66, 16000),  // far more than the data
      WithByte(palette256, palette256.size() - 769, 0x0D),  // 256 colours without their palette
      rgb.substr(0, 127),
  };
  for (const std::string& pcx : cases) {
    EXPECT_FALSE(DecodePcx(pcx)) << ::testing::PrintToString(pcx.substr(0, 70));
  }
}

}  // namespace
}  // namespace veltrano::decoders
