#include "ui/pictures/program_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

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

// Every size of a picture is a PNG of the size its table gives, the sizes growing.
std::vector<DecodedImage> DecodedSizes(std::span<const DrawnPicture> sizes) {
  std::vector<DecodedImage> images;
  for (const DrawnPicture& size : sizes) {
    SCOPED_TRACE(size.width);
    EXPECT_EQ(SniffPictureFormat(size.png), PictureFormat::Png);
    std::optional<DecodedImage> image = DecodePng(size.png);
    if (!image) {
      ADD_FAILURE() << "not decoded";
      continue;
    }
    EXPECT_EQ(image->width, size.width);
    EXPECT_EQ(image->height, size.height);
    if (!images.empty()) {
      EXPECT_GT(image->width, images.back().width);
    }
    images.push_back(std::move(*image));
  }
  return images;
}

// 32 bits a pixel: 8-bit red, green, blue and alpha.
TEST(ProgramPictures, TheIconIsAMoneyBagOf72By72At32BitsAmongSizesUpTo256) {
  const std::span<const DrawnPicture> icons = ProgramIcons();
  bool has72 = false;
  for (const DrawnPicture& icon : icons) {
    EXPECT_EQ(icon.width, icon.height);
    EXPECT_EQ(std::uint8_t(icon.png.at(24)), 8) << "bits a sample";
    EXPECT_EQ(std::uint8_t(icon.png.at(25)), 6) << "colour with alpha";
    has72 = has72 || icon.width == 72;
  }
  EXPECT_TRUE(has72);
  EXPECT_EQ(icons.front().width, 16);
  EXPECT_EQ(icons.back().width, 256);
  for (const DecodedImage& image : DecodedSizes(icons)) {
    SCOPED_TRACE(image.width);
    EXPECT_EQ(PixelAt(image, 0, 0).a, 0) << "transparent around the bag";
    EXPECT_EQ(PixelAt(image, image.width / 2, image.height * 50 / 72).a, 255);
  }
}

TEST(ProgramPictures, TheRefreshPicturesAreGreenArrowsOf40By32AtRatio1) {
  const std::span<const DrawnPicture> sizes = RefreshPictures();
  EXPECT_EQ(sizes.front().width, 40);
  EXPECT_EQ(sizes.front().height, 32);
  for (const DecodedImage& image : DecodedSizes(sizes)) {
    SCOPED_TRACE(image.width);
    EXPECT_EQ(PixelAt(image, 0, 0).a, 0);
    const Rgba topOfTheCircle = PixelAt(image, image.width / 2, image.height * 5 / 32);
    EXPECT_EQ(topOfTheCircle.a, 255);
    EXPECT_GT(topOfTheCircle.g, topOfTheCircle.r + 60);
    EXPECT_GT(topOfTheCircle.g, topOfTheCircle.b + 60);
  }
}

TEST(ProgramPictures, TheLinkPicturesAreLightBlueOnWhiteAtTheirBoxesSizes) {
  const struct {
    std::span<const DrawnPicture> sizes;
    int width, height;
  } links[] = {{MainLinkPictures(), 25, 25}, {PlanLinkPictures(), 32, 24}};
  for (const auto& link : links) {
    SCOPED_TRACE(link.width);
    EXPECT_EQ(link.sizes.front().width, link.width);
    EXPECT_EQ(link.sizes.front().height, link.height);
    for (const DecodedImage& image : DecodedSizes(link.sizes)) {
      SCOPED_TRACE(image.width);
      EXPECT_EQ(PixelAt(image, 0, 0), (Rgba{255, 255, 255, 255}));
      // Near the upper right end of the chain, three quarters across and a quarter down.
      const Rgba farEnd = PixelAt(image, image.width * 3 / 4, image.height / 4);
      EXPECT_GT(farEnd.b, 200);
      EXPECT_GT(farEnd.b, farEnd.r + 40);
    }
  }
}

TEST(ProgramPictures, ABoxTakesTheSmallestSizeThatCoversIt) {
  const DrawnPicture sizes[] = {{10, 8, {}}, {13, 10, {}}, {20, 16, {}}};
  const struct {
    int width, height;
    int chosen;
  } cases[] = {{10, 8, 10},  {11, 8, 13},  {13, 9, 13}, {12, 11, 20},
               {20, 16, 20}, {40, 32, 20}, {1, 1, 10}};
  for (const auto& box : cases) {
    EXPECT_EQ(SmallestCovering(sizes, box.width, box.height).width, box.chosen)
        << box.width << " x " << box.height;
  }
}

}  // namespace
}  // namespace veltrano::ui
