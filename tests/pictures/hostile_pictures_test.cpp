// Small files from a hostile server that announce huge pictures, or chunks that cost
// far more memory than they take on the wire: each decodes to nothing or to a picture
// within the caps, without the memory it announces, and never ends the program.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "decoders/decoded_image.h"
#include "decoders/picture_limits.h"
#include "picture_fixtures.h"
#include "support/child_process.h"

namespace veltrano::decoders {
namespace {

using testing::Decoder;
using testing::RunInChild;

constexpr std::size_t kMegabyte = 1024 * 1024;
// Far below the 64 MiB of a picture at the caps, far above what decoding itself takes.
constexpr long kMostGrowthKiB = 24 * 1024;

std::string BigEndian(std::uint32_t value) {
  return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string Chunk(const std::string& type, const std::string& data) {
  const std::string typed = type + data;
  const auto* bytes = reinterpret_cast<const Bytef*>(typed.data());
  return BigEndian(std::uint32_t(data.size())) + typed +
         BigEndian(std::uint32_t(crc32(0, bytes, uInt(typed.size()))));
}

std::string Deflated(const std::string& bytes) {
  uLongf size = compressBound(uLong(bytes.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
            reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()), 9);
  packed.resize(size);
  return packed;
}

// The signature and a header for 8-bit RGBA.
std::string PngStart(std::uint32_t width, std::uint32_t height, bool interlaced = false) {
  return "\x89PNG\r\n\x1A\n" + Chunk("IHDR", BigEndian(width) + BigEndian(height) +
                                                 std::string{8, 6, 0, 0, char(interlaced)});
}

const std::string kOnePixelEnd = Chunk("IDAT", Deflated(std::string(5, '\0'))) + Chunk("IEND", "");

// A chunk header announcing `length` bytes, and the end of the file.
std::string CutChunk(const std::string& type, std::uint32_t length) {
  return BigEndian(length) + type + std::string("k\0\0", 3);
}

// A baseline JPEG's tables and frame header, announcing `width` x `height`, and the
// first bytes of its scan.
std::string JpegStart(int width, int height) {
  std::string jpeg = testing::ReadFixture("jpeg/red_blue_32x16.jpg");
  const std::size_t frame = jpeg.find("\xFF\xC0");
  jpeg[frame + 5] = char(height >> 8), jpeg[frame + 6] = char(height);
  jpeg[frame + 7] = char(width >> 8), jpeg[frame + 8] = char(width);
  return jpeg.substr(0, jpeg.find("\xFF\xDA") + 20);
}

// A 256-colour PCX header for `width` x `height`, then `packed`.
std::string Pcx(int width, int height, const std::string& packed) {
  std::string header(128, '\0');
  header[0] = 0x0A, header[1] = 5, header[2] = 1, header[3] = 8;
  header[8] = char(width - 1), header[9] = char((width - 1) >> 8);
  header[10] = char(height - 1), header[11] = char((height - 1) >> 8);
  header[65] = 1;
  header[66] = char(width), header[67] = char(width >> 8);
  return header + packed + '\x0C' + std::string(256 * 3, '\0');
}

struct Hostile {
  const char* what;
  Decoder decode;
  std::string bytes;
};

std::vector<Hostile> HostileFiles() {
  std::vector<Hostile> files = {
      {"png at the caps, its data cut off", DecodePng, PngStart(4096, 4096) + CutChunk("IDAT", 10)},
      {"interlaced png, likewise", DecodePng, PngStart(4096, 4096, true) + CutChunk("IDAT", 10)},
      {"jpeg at the caps, its scan cut off", DecodeJpeg, JpegStart(4096, 4096)},
      {"pcx at the caps with a few runs", DecodePcx, Pcx(4096, 4096, std::string(200, '\xFF'))},
  };
  // libpng sets room aside for the whole length a chunk announces, and clears it.
  for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "pCAL", "iCCP"}) {
    files.push_back({type, DecodePng, PngStart(1, 1) + CutChunk(type, 0x7FFFFFFF)});
  }
  // Each inflates to 8 MiB, and libpng would keep them all.
  const std::string text =
      Chunk("zTXt", std::string("k\0\0", 3) + Deflated(std::string(8 * kMegabyte - 16, 'a')));
  std::string texts = PngStart(1, 1);
  for (int i = 0; i < 30; ++i) texts += text;
  files.push_back({"png with 30 inflating texts", DecodePng, texts + kOnePixelEnd});
  return files;
}

TEST(HostilePictures, DecodeToNothingOrAPictureWithinTheCapsWithoutTheMemoryTheyAnnounce) {
  for (const Hostile& file : HostileFiles()) {
    SCOPED_TRACE(file.what);
    const testing::ChildEnd end = RunInChild([&] {
      const std::optional<DecodedImage> image = file.decode(file.bytes);
      return !image || FitsPictureLimits(image->width, image->height);
    });
    ASSERT_TRUE(end.exited);
    EXPECT_TRUE(end.answer);
    EXPECT_LT(end.peakGrowthKiB, kMostGrowthKiB);
  }
}

// A picture within the caps that the memory left does not suffice for.
TEST(HostilePictures, MemoryTheSystemRefusesGivesNoPictureInsteadOfAnAbort) {
  if (testing::kAddressSanitizer)
    GTEST_SKIP() << "a memory limit does not work with the address sanitizer";
  const Hostile files[] = {
      {"png", DecodePng, PngStart(4096, 4096) + CutChunk("IDAT", 10)},
      {"jpeg", DecodeJpeg, JpegStart(4096, 4096)},
      // Runs enough for every pixel: the 16 MiB of unpacked pixels are taken first.
      {"pcx", DecodePcx, Pcx(4096, 4096, std::string(4096 * 4096 / 63 * 2 + 2, '\xFF'))},
  };
  for (const Hostile& file : files) {
    SCOPED_TRACE(file.what);
    const testing::ChildEnd end =
        RunInChild([&] { return !file.decode(file.bytes); }, 8 * kMegabyte);
    EXPECT_TRUE(end.exited) << "the decoder ended the process";
    EXPECT_TRUE(end.answer);
  }
}

}  // namespace
}  // namespace veltrano::decoders
