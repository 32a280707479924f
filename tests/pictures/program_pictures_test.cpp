#include "ui/pictures/program_pictures.h"

#include <gtest/gtest.h>

#include <cstddef>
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

// Each embedded picture is as large as its pixels, and the icon is transparent around the
// bag.
TEST(ProgramPictures, EmbeddedPixelsFillTheirPictures) {
  for (const PicturePixels& picture : {ProgramIconPixels(), RefreshPicturePixels(),
                                       MainLinkPicturePixels(), PlanLinkPicturePixels()}) {
    EXPECT_EQ(picture.rgba.size(), std::size_t(picture.width) * picture.height * 4);
  }
  const PicturePixels icon = ProgramIconPixels();
  ASSERT_EQ(icon.width, 72);
  ASSERT_EQ(icon.height, 72);
  const auto alphaAt = [&icon](int x, int y) {
    return std::uint8_t(icon.rgba[(std::size_t(y) * icon.width + x) * 4 + 3]);
  };
  EXPECT_EQ(alphaAt(0, 0), 0) << "transparent around the bag";
  EXPECT_EQ(alphaAt(36, 50), 255);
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
