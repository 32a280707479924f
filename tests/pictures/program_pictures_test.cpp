#include "ui/pictures/program_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "picture_fixtures.h"
#include "ui/decoders/decoded_image.h"
#include "ui/decoders/picture_format.h"

namespace veltrano::ui {
namespace {

using testing::PixelAt;
using testing::ReadDisk;
using testing::Rgba;

// The refresh and link pictures as drawn at build time, before they are shrunk into
// their boxes.
std::string Drawn(const char* name) {
  return ReadDisk(std::filesystem::path(VELTRANO_DRAWN_PICTURES) / name);
}

int Word(std::string_view bytes, std::size_t at) {
  return std::uint8_t(bytes.at(at)) | std::uint8_t(bytes.at(at + 1)) << 8;
}

std::int64_t Dword(std::string_view bytes, std::size_t at) {
  return Word(bytes, at) | std::int64_t(Word(bytes, at + 2)) << 16;
}

// An icon file: a directory (reserved, kind 1, count) of 16-byte entries (width, height,
// colours, reserved, planes, bits a pixel, size, offset), each pointing at a bitmap
// whose height counts the colour and the mask rows.
TEST(ProgramPictures, TheIconIsOneMoneyBagOf72By72At32Bits) {
  const std::string_view icon = ProgramIconBytes();
  EXPECT_EQ(SniffPictureFormat(icon), PictureFormat::Icon);
  EXPECT_EQ(Word(icon, 0), 0);
  EXPECT_EQ(Word(icon, 2), 1);
  ASSERT_EQ(Word(icon, 4), 1);
  EXPECT_EQ(std::uint8_t(icon.at(6)), 72);
  EXPECT_EQ(std::uint8_t(icon.at(7)), 72);
  EXPECT_EQ(Word(icon, 10), 1);
  EXPECT_EQ(Word(icon, 12), 32);
  const std::int64_t size = Dword(icon, 14), offset = Dword(icon, 18);
  ASSERT_EQ(offset + size, std::int64_t(icon.size()));

  const std::string_view bitmap = icon.substr(std::size_t(offset));
  EXPECT_EQ(Dword(bitmap, 0), 40);
  EXPECT_EQ(Dword(bitmap, 4), 72);
  EXPECT_EQ(Dword(bitmap, 8), 144);
  EXPECT_EQ(Word(bitmap, 14), 32);
}

TEST(ProgramPictures, TheRefreshPictureIsAnAlphaPngOfGreenArrows) {
  const std::string png = Drawn("refresh.png");
  EXPECT_EQ(SniffPictureFormat(png), PictureFormat::Png);
  const std::optional<DecodedImage> image = DecodePng(png);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 800);
  EXPECT_EQ(image->height, 573);
  EXPECT_EQ(PixelAt(*image, 0, 0).a, 0);
  const Rgba topOfTheCircle = PixelAt(*image, 400, 87);
  EXPECT_EQ(topOfTheCircle.a, 255);
  EXPECT_GT(topOfTheCircle.g, topOfTheCircle.r + 60);
  EXPECT_GT(topOfTheCircle.g, topOfTheCircle.b + 60);
}

TEST(ProgramPictures, TheLinkPictureIsALightBlueJpegOnWhite) {
  const std::string jpeg = Drawn("link.jpg");
  EXPECT_EQ(SniffPictureFormat(jpeg), PictureFormat::Jpeg);
  const std::optional<DecodedImage> image = DecodeJpeg(jpeg);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 1024);
  EXPECT_EQ(image->height, 1024);
  EXPECT_PRED3(testing::IsNear, PixelAt(*image, 0, 0), (Rgba{255, 255, 255, 255}), 2);
  const Rgba farEndOfTheChain = PixelAt(*image, 784, 240);
  EXPECT_GT(farEndOfTheChain.b, 200);
  EXPECT_GT(farEndOfTheChain.b, farEndOfTheChain.r + 40);
}

}  // namespace
}  // namespace veltrano::ui
