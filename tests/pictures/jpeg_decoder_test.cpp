#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoders/decoded_image.h"
#include "encoded_jpeg.h"
#include "picture_fixtures.h"

namespace veltrano::decoders {
namespace {

using testing::EncodedGrey;
using testing::IsNear;
using testing::PixelAt;
using testing::ReadFixture;
using testing::Rgba;

const char* const kFixtures[] = {
    "jpeg/red_blue_32x16.jpg",
    "jpeg/red_blue_32x16_progressive.jpg",
    "jpeg/grey_16x16.jpg",
    "jpeg/cmyk_adobe_16x8.jpg",
};
constexpr int kLossTolerance = 12;
constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// The first position of the marker 0xFF `code`.
std::size_t FindMarker(const std::string& jpeg, char code) {
  return jpeg.find(std::string{'\xFF', code});
}

// Frame header: marker, length, precision, height, width (big-endian).
std::string WithSize(std::string jpeg, int width, int height) {
  std::size_t frame = FindMarker(jpeg, '\xC0');
  if (frame == std::string::npos) frame = FindMarker(jpeg, '\xC2');
  jpeg[frame + 5] = char(height >> 8), jpeg[frame + 6] = char(height);
  jpeg[frame + 7] = char(width >> 8), jpeg[frame + 8] = char(width);
  return jpeg;
}

TEST(DecodeJpeg, DecodesBaselineProgressiveGreyAndAdobeCmykToRgba) {
  struct Sample {
    int x, y;
    Rgba expected;
  };
  struct Case {
    const char* file;
    int width, height;
    std::vector<Sample> samples;
  };
  const Case cases[] = {
      {kFixtures[0], 32, 16, {{3, 8, kRed}, {28, 8, kBlue}, {0, 0, kRed}, {31, 15, kBlue}}},
      {kFixtures[1], 32, 16, {{3, 8, kRed}, {28, 8, kBlue}, {0, 0, kRed}, {31, 15, kBlue}}},
      {kFixtures[2], 16, 16, {{5, 2, {200, 200, 200, 255}}, {5, 13, {50, 50, 50, 255}}}},
      {kFixtures[3], 16, 8, {{2, 4, kRed}, {13, 4, kBlack}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::optional<DecodedImage> image = DecodeJpeg(ReadFixture(c.file));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    ASSERT_EQ(image->rgba.size(), std::size_t(c.width) * c.height * 4);
    for (const Sample& sample : c.samples) {
      EXPECT_PRED3(IsNear, PixelAt(*image, sample.x, sample.y), sample.expected, kLossTolerance)
          << "at " << sample.x << ", " << sample.y;
    }
  }
}

TEST(DecodeJpeg, RefusesBrokenAndHostileFiles) {
  const std::string baseline = ReadFixture(kFixtures[0]);
  const std::size_t scan = FindMarker(baseline, '\xDA');
  const std::size_t firstTable = FindMarker(baseline, '\xC4');
  std::string badTable = baseline;
  badTable[firstTable + 5] = '\xFF';  // 255 codes one bit long: no such code
  const std::string cases[] = {
      "\xFF\xD8\xFF\xD9",                                    // no picture at all
      baseline.substr(0, scan) + "\xFF\xD9",                 // tables and frame, no scan
      baseline.substr(0, baseline.size() - 6) + "\xFF\xD9",  // scan cut short by the end marker
      badTable,
      WithSize(baseline, 0, 16),
      WithSize(baseline, 20000, 16),     // wider than any picture we take
      WithSize(baseline, 10000, 10000),  // more pixels than any picture we take
      WithSize(baseline, 8000, 4000),    // more pixels than any picture we take whole
      std::string(1000, '\xFF'),
  };
  for (const std::string& jpeg : cases) {
    EXPECT_FALSE(DecodeJpeg(jpeg)) << ::testing::PrintToString(jpeg.substr(0, 40));
  }
  // Allowed when shown shrunk, but the data is far too short.
  EXPECT_FALSE(DecodeJpeg(WithSize(baseline, 8000, 4000), PictureSize{200, 200}));
}

// Each repetition of the last refinement scan is another scan over the whole picture.
TEST(DecodeJpeg, RefusesProgressiveFilesWithEndlessScans) {
  const std::string progressive = ReadFixture(kFixtures[1]);
  const std::size_t lastScan = progressive.rfind("\xFF\xDA");
  const std::string scan = progressive.substr(lastScan, progressive.size() - 2 - lastScan);
  const auto withScans = [&](int extra) {
    std::string jpeg = progressive.substr(0, progressive.size() - 2);
    for (int i = 0; i < extra; ++i) jpeg += scan;
    return jpeg + "\xFF\xD9";
  };
  EXPECT_TRUE(DecodeJpeg(withScans(20)));
  EXPECT_FALSE(DecodeJpeg(withScans(500)));
}

// A camera picture of more pixels than the caps allow is shown: shrunk for the box, its
// pixels come within them.
TEST(DecodeJpeg, TakesAPictureBeyondTheCapsOnlyShrunk) {
  const std::string camera = EncodedGrey(6000, 3000, 90);
  EXPECT_FALSE(DecodeJpeg(camera));
  const std::optional<DecodedImage> shown = DecodeJpeg(camera, PictureSize{200, 200});
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->width, 750);
  EXPECT_EQ(shown->height, 375);
  EXPECT_TRUE(IsNear(PixelAt(*shown, 749, 374), Rgba{90, 90, 90, 255}, kLossTolerance));
}

TEST(DecodeJpeg, ShrinksInEighthsNoFurtherThanTheBoxItIsShownIn) {
  const std::string picture = ReadFixture(kFixtures[0]);  // 32 x 16
  struct Case {
    PictureSize atLeast;
    int width, height;
  };
  const Case cases[] = {
      {{4, 2}, 4, 2},    {{5, 2}, 8, 4},     {{4, 3}, 8, 4},
      {{25, 1}, 28, 14}, {{32, 16}, 32, 16}, {{100, 100}, 32, 16},
  };
  for (const Case& c : cases) {
    const std::optional<DecodedImage> image = DecodeJpeg(picture, c.atLeast);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, c.width) << c.atLeast.width << 'x' << c.atLeast.height;
    EXPECT_EQ(image->height, c.height) << c.atLeast.width << 'x' << c.atLeast.height;
    EXPECT_TRUE(IsNear(PixelAt(*image, 0, 0), kRed, kLossTolerance));
    EXPECT_TRUE(
        IsNear(PixelAt(*image, image->width - 1, image->height - 1), kBlue, kLossTolerance));
  }
}

}  // namespace
}  // namespace veltrano::decoders
