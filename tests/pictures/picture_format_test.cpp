#include "decoders/picture_format.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrano::decoders {
namespace {

using namespace std::string_literals;

TEST(SniffPictureFormat, TellsTheFormatFromTheFirstBytesOnly) {
  struct Case {
    std::string bytes;
    PictureFormat expected;
  };
  const Case cases[] = {
      {"BM\0\0\0\0\0\0"s, PictureFormat::Bmp},
      {"\xFF\xD8\xFF\xE0\0\x10JFIF"s, PictureFormat::Jpeg},
      {"\xFF\xD8 and then anything"s, PictureFormat::Jpeg},
      {"\x89PNG\r\n\x1A\n"s, PictureFormat::Png},
      {"\0\0\x01\0\x01\0\x48\x48"s, PictureFormat::Icon},
      {"\0\0\x01\0\0\x01\x48\x48"s, PictureFormat::Icon},  // 256 pictures
      {"\0\0\x02\0\x02\0\x20\x20"s, PictureFormat::Cursor},
      {"\0\0\x01\0\0\0\x48\x48"s, PictureFormat::None},  // an icon of no pictures
      {"\0\0\x02\0\0\0\x20\x20"s, PictureFormat::None},
      {"\0\0\x03\0\x01\0\x20\x20"s, PictureFormat::None},
      {"GIF87a\x01\0"s, PictureFormat::Gif},
      {"GIF89a\x01\0"s, PictureFormat::Gif},
      {"GIF88a\x01\0"s, PictureFormat::None},
      {"\x0A\x05\x01\x08\0\0\0\0"s, PictureFormat::Pcx},
      {"\x0A\x00\x01\x08\0\0\0\0"s, PictureFormat::Pcx},
      {"\x0A\x03\x01\x01\0\0\0\0"s, PictureFormat::Pcx},
      {"\x0A\x06\x01\x08\0\0\0\0"s, PictureFormat::None},  // version past 5
      {"\x0A\x05\x00\x08\0\0\0\0"s, PictureFormat::None},  // not run-length coded
      {"\x0A\x05\x01\x04\0\0\0\0"s, PictureFormat::None},  // 4 bits a pixel
      {"\x0A\x05\x01\x01\0\0\0\0"s, PictureFormat::None},  // 1 bit, but not version 3
      {"\x0A\x02\x01\x01\0\0\0\0"s, PictureFormat::None},
      {"<html><head><title>404</title>", PictureFormat::None},
      {"RIFF\0\0\0\0WEBPVP8 "s, PictureFormat::None},
      {"BM\0\0\0\0\0"s, PictureFormat::None},  // seven bytes are too few for any format
      {"\x89PNG\r\n\x1A"s, PictureFormat::None},
      {"GIF89a\x01"s, PictureFormat::None},
      {"", PictureFormat::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SniffPictureFormat(c.bytes), c.expected) << ::testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace veltrano::decoders
