#include "ui/pictures/program_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "decoders/decoded_image.h"
#include "decoders/picture_format.h"
#include "picture_fixtures.h"

namespace veltrano::ui {
namespace {

using decoders::DecodedImage;
using decoders::DecodePng;
using decoders::PictureFormat;
using decoders::SniffPictureFormat;
using testing::PixelAt;
using testing::Rgba;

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

TEST(ProgramPictures, TheRefreshPictureIsAnAlphaPngOfGreenArrowsOf40By32) {
  const std::string_view png = RefreshPictureBytes();
  EXPECT_EQ(SniffPictureFormat(png), PictureFormat::Png);
  const std::optional<DecodedImage> image = DecodePng(png);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 40);
  EXPECT_EQ(image->height, 32);
  EXPECT_EQ(PixelAt(*image, 0, 0).a, 0);
  const Rgba topOfTheCircle = PixelAt(*image, 20, 5);
  EXPECT_EQ(topOfTheCircle.a, 255);
  EXPECT_GT(topOfTheCircle.g, topOfTheCircle.r + 60);
  EXPECT_GT(topOfTheCircle.g, topOfTheCircle.b + 60);
}

TEST(ProgramPictures, TheLinkPicturesAreLightBlueOnWhiteAtTheirBoxesSizes) {
  const struct {
    std::string_view png;
    int width, height;
  } links[] = {{MainLinkPictureBytes(), 25, 25}, {PlanLinkPictureBytes(), 32, 24}};
  for (const auto& link : links) {
    SCOPED_TRACE(link.width);
    EXPECT_EQ(SniffPictureFormat(link.png), PictureFormat::Png);
    const std::optional<DecodedImage> image = DecodePng(link.png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, link.width);
    EXPECT_EQ(image->height, link.height);
    EXPECT_EQ(PixelAt(*image, 0, 0), (Rgba{255, 255, 255, 255}));
    // Near the upper right end of the chain, three quarters across and a quarter down.
    const Rgba farEnd = PixelAt(*image, link.width * 3 / 4, link.height / 4);
    EXPECT_GT(farEnd.b, 200);
    EXPECT_GT(farEnd.b, farEnd.r + 40);
  }
}

}  // namespace
}  // namespace veltrano::ui
