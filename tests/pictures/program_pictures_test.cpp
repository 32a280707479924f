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

// 32 bits a pixel: 8-bit red, green, blue and alpha.
TEST(ProgramPictures, TheIconIsAMoneyBagOf72By72At32Bits) {
  const std::string_view icon = ProgramIconBytes();
  EXPECT_EQ(SniffPictureFormat(icon), PictureFormat::Png);
  EXPECT_EQ(std::uint8_t(icon.at(24)), 8) << "bits a sample";
  EXPECT_EQ(std::uint8_t(icon.at(25)), 6) << "colour with alpha";
  const std::optional<DecodedImage> image = DecodePng(icon);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 72);
  EXPECT_EQ(image->height, 72);
  EXPECT_EQ(PixelAt(*image, 0, 0).a, 0) << "transparent around the bag";
  EXPECT_EQ(PixelAt(*image, 36, 50).a, 255);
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
