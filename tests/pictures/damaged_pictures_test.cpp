// Every fixture, cut short or with a byte damaged, against the decoder of its format.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "decoders/decoded_image.h"
#include "picture_fixtures.h"

namespace veltrano::decoders {
namespace {

using testing::Decoder;

// Calls `check` with the decoder and the bytes of each fixture, below its file name.
template <typename Check>
void ForEachFixture(Check check) {
  const std::pair<const char*, Decoder> folders[] = {
      {"jpeg", DecodeJpeg}, {"png", DecodePng}, {"pcx", DecodePcx}};
  for (const auto& [folder, decode] : folders) {
    const auto path = std::filesystem::path(VELTRANO_PICTURE_FIXTURES) / folder;
    for (const auto& file : std::filesystem::directory_iterator(path)) {
      SCOPED_TRACE(file.path().filename().string());
      check(decode, testing::ReadDisk(file.path()));
    }
  }
}

TEST(DamagedPictures, NoTruncatedFileDecodes) {
  ForEachFixture([](Decoder decode, const std::string& whole) {
    for (std::size_t length = 0; length < whole.size(); ++length) {
      EXPECT_FALSE(decode(std::string_view(whole).substr(0, length))) << "prefix of " << length;
    }
  });
}

// Any single damaged byte either fails to decode or decodes to a picture whose pixels
// fill its size exactly; under the sanitizers this also shows no read goes astray.
TEST(DamagedPictures, ADamagedByteGivesNothingOrAWholePicture) {
  ForEachFixture([](Decoder decode, const std::string& whole) {
    for (std::size_t at = 0; at < whole.size(); ++at) {
      for (const std::uint8_t flip : {0x01, 0x80, 0xFF}) {
        std::string damaged = whole;
        damaged[at] = char(damaged[at] ^ flip);
        const std::optional<DecodedImage> image = decode(damaged);
        if (image) {
          EXPECT_EQ(image->rgba.size(), std::size_t(image->width) * image->height * 4)
              << "byte " << at;
        }
      }
    }
  });
}

}  // namespace
}  // namespace veltrano::decoders
