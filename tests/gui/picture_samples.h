#pragma once

// One small picture in each format a picture box shows, with what it must show: the
// picture's own size and the colours of its top-left and bottom-right pixels.
// BMP, icon and cursor are written by the toolkit, GIFs byte by byte (the toolkit
// cannot write them), JPEG, PNG and PCX come from the decoder fixtures, and an icon that
// holds a PNG is put together around one.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "gui/qt_printing.h"
#include "pictures/picture_fixtures.h"
#include "ui/picture_box.h"

namespace veltrano::testing {

struct PictureSample {
  const char* name;
  std::string bytes;
  QSize size;
  QColor topLeft, bottomRight;
};

inline std::string Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format)) << format;
  return bytes.toStdString();
}

// The four colours of the 2 x 2 pictures made here, as palette indices 0 to 3.
inline const std::array<QColor, 4> kQuarterColours = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

// Red and green on top, blue and yellow below.
inline QImage Quarters() {
  QImage image(2, 2, QImage::Format_ARGB32);
  for (int i = 0; i < 4; ++i) image.setPixelColor(i % 2, i / 2, kQuarterColours[i]);
  return image;
}

using GifFrame = std::array<std::uint8_t, 4>;  // palette indices, rows top down

// A 2 x 2 GIF ("GIF87a" or "GIF89a") over the quarter colours. More than one frame
// makes a GIF89a animation that loops for ever with 20 ms per frame. Each pixel is
// coded after a clear code, so that every code stays 3 bits wide.
inline std::string TwoByTwoGif(const char* version, const std::vector<GifFrame>& frames) {
  std::string gif = version;
  gif += std::string("\x02\x00\x02\x00\x91\x00\x00", 7);  // size, 4-colour global table
  for (const QColor& colour : kQuarterColours) {
    gif += {char(colour.red()), char(colour.green()), char(colour.blue())};
  }
  const bool animated = frames.size() > 1;
  if (animated) gif += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  for (const GifFrame& frame : frames) {
    if (animated) gif += std::string("\x21\xF9\x04\x00\x02\x00\x00\x00", 8);
    gif += std::string("\x2C\x00\x00\x00\x00\x02\x00\x02\x00\x00\x02", 11);
    constexpr std::uint8_t kClear = 4, kEnd = 5;
    std::vector<std::uint8_t> codes;
    for (std::uint8_t index : frame) codes.insert(codes.end(), {kClear, index});
    codes.push_back(kEnd);
    std::string data;
    unsigned bits = 0, pending = 0;
    for (std::uint8_t code : codes) {
      bits |= unsigned(code) << pending;
      for (pending += 3; pending >= 8; pending -= 8, bits >>= 8) data += char(bits & 0xFF);
    }
    if (pending > 0) data += char(bits);
    gif += char(data.size()) + data + '\0';
  }
  return gif + '\x3B';
}

// An icon file (`kind` 1) or cursor file (2) whose one picture is `png`.
inline std::string IconHolding(const std::string& png, char kind = 1) {
  std::string icon = {0, 0, kind, 0, 1, 0};
  const std::uint32_t size = std::uint32_t(png.size()), offset = 6 + 16;
  icon += {0, 0, 0, 0, 1, 0, 32, 0};  // any size, one plane, 32 bits a pixel
  for (const std::uint32_t field : {size, offset}) {
    for (int i = 0; i < 4; ++i) icon += char(field >> (8 * i));
  }
  return icon + png;
}

inline const GifFrame kFirstFrame = {0, 1, 2, 3};
inline const GifFrame kSecondFrame = {3, 2, 1, 0};

inline std::vector<PictureSample> PictureSamples() {
  const QImage quarters = Quarters();
  std::string cursor = Encoded(quarters, "ICO");
  cursor[2] = 2;  // a cursor is an icon file of type 2
  return {
      {"bmp", Encoded(quarters, "BMP"), {2, 2}, Qt::red, Qt::yellow},
      {"jpeg", ReadFixture("jpeg/red_blue_32x16.jpg"), {32, 16}, Qt::red, Qt::blue},
      {"png", ReadFixture("png/rgba_3x2.png"), {3, 2}, Qt::red, Qt::black},
      {"icon", Encoded(quarters, "ICO"), {2, 2}, Qt::red, Qt::yellow},
      {"cursor", cursor, {2, 2}, Qt::red, Qt::yellow},
      {"icon_png", IconHolding(ReadFixture("png/rgba_3x2.png")), {3, 2}, Qt::red, Qt::black},
      {"gif87a", TwoByTwoGif("GIF87a", {kFirstFrame}), {2, 2}, Qt::red, Qt::yellow},
      {"gif89a", TwoByTwoGif("GIF89a", {kFirstFrame, kSecondFrame}), {2, 2}, Qt::red, Qt::yellow},
      {"pcx", ReadFixture("pcx/rgb_3x2.pcx"), {3, 2}, QColor(10, 40, 70), QColor(250, 0, 128)},
  };
}

inline const PictureSample& SampleNamed(const std::vector<PictureSample>& samples,
                                        std::string_view name) {
  return *std::find_if(samples.begin(), samples.end(),
                       [name](const PictureSample& sample) { return sample.name == name; });
}

// Close enough for a JPEG's colours and for the edges of a stretched picture.
inline bool IsNearColour(const QColor& actual, const QColor& expected) {
  constexpr int kTolerance = 24;
  return std::abs(actual.red() - expected.red()) <= kTolerance &&
         std::abs(actual.green() - expected.green()) <= kTolerance &&
         std::abs(actual.blue() - expected.blue()) <= kTolerance &&
         actual.alpha() == expected.alpha();
}

// The box holds the sample's picture (for an animation: its first frame).
inline void ExpectShows(const ui::PictureBox& box, const PictureSample& sample) {
  SCOPED_TRACE(sample.name);
  const QImage frame = box.CurrentFrame();
  ASSERT_FALSE(frame.isNull());
  EXPECT_EQ(frame.size(), sample.size);
  const QColor topLeft = frame.pixelColor(0, 0);
  const QColor bottomRight = frame.pixelColor(frame.width() - 1, frame.height() - 1);
  EXPECT_TRUE(IsNearColour(topLeft, sample.topLeft)) << topLeft.name(QColor::HexArgb).toStdString();
  EXPECT_TRUE(IsNearColour(bottomRight, sample.bottomRight))
      << bottomRight.name(QColor::HexArgb).toStdString();
}

}  // namespace veltrano::testing
