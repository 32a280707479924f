#include <zlib.h>

#include <string>

#include "fuzz/checked_decoding.h"

namespace {

std::uint32_t GetBigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | std::uint8_t(bytes[at + i]);
  return value;
}

// libpng refuses a chunk whose CRC does not match, and nearly every mutation breaks one;
// with the CRCs mended the mutations reach what the chunks hold. Each chunk is its
// length, its type, its data and the CRC of type and data.
std::string WithCrcsMended(std::string_view bytes) {
  std::string png(bytes);
  std::size_t chunk = 8;  // after the signature
  while (chunk + 12 <= png.size()) {
    const std::uint32_t length = GetBigEndian(png, chunk);
    if (length > png.size() - chunk - 12) break;
    const auto* typeAndData = reinterpret_cast<const Bytef*>(png.data() + chunk + 4);
    const auto crc = std::uint32_t(crc32(0, typeAndData, uInt(4 + length)));
    for (int i = 0; i < 4; ++i) png[chunk + 8 + length + i] = char(crc >> (24 - 8 * i));
    chunk += 12 + length;
  }
  return png;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string png = WithCrcsMended(veltrano::fuzz::AsBytes(data, size));
  veltrano::fuzz::CheckDecoded(veltrano::decoders::DecodePng(png));
  return 0;
}
