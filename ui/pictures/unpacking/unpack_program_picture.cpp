// Decodes one of the program's PNG pictures at build time, with the decoder the program
// would use, and writes what it decoded: width and height as 32-bit little-endian
// numbers, then the pixels, 8-bit R G B A, rows top down. The program embeds the result
// and opens its windows with nothing to decode.
//   unpack_program_picture PNG OUTPUT

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "ui/decoders/decoded_image.h"

namespace {

void PutNumber(std::ofstream& out, std::uint32_t number) {
  for (int shift = 0; shift < 32; shift += 8) out.put(char(number >> shift & 0xFF));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PNG OUTPUT\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::optional<veltrano::ui::DecodedImage> image = veltrano::ui::DecodePng(png);
  if (!image) {
    std::fprintf(stderr, "%s: not a PNG the program can decode\n", argv[1]);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  PutNumber(out, std::uint32_t(image->width));
  PutNumber(out, std::uint32_t(image->height));
  out.write(reinterpret_cast<const char*>(image->rgba.data()), std::streamsize(image->rgba.size()));
  out.close();
  if (out) return 0;
  std::fprintf(stderr, "%s: could not be written\n", argv[2]);
  return 1;
}
