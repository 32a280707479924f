// PCX, our own decoder. A 128-byte header, then each scan line's planes one after the
// other, run-length coded: a byte with its top two bits set repeats the next byte
// (its low six bits) times, any other byte stands for itself. 256-colour files end with
// 0x0C and a palette of 256 RGB triples; the smaller palettes sit in the header.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "decoders/decoded_image.h"
#include "decoders/picture_limits.h"
#include "decoders/unless_out_of_memory.h"

namespace veltrano::decoders {
namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kHeaderPaletteOffset = 16;
constexpr std::size_t kEndPaletteSize = 1 + 256 * 3;
constexpr std::uint8_t kEndPaletteMarker = 0x0C;
// Version 3 files carry no palette; up to 16 colours they mean the standard EGA colours.
constexpr int kVersionWithoutPalette = 3;
constexpr std::uint8_t kEgaColours[16][3] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};
constexpr std::size_t kLongestRun = 63;

using Palette = std::array<std::uint8_t, 256 * 3>;

struct PcxLayout {
  int version = 0;
  int width = 0;
  int height = 0;
  int bitsPerPlane = 0;
  int planes = 0;
  std::size_t bytesPerLine = 0;  // of one plane

  std::size_t packedSize() const { return std::size_t(height) * planes * bytesPerLine; }
  bool isTrueColour() const { return bitsPerPlane == 8 && (planes == 3 || planes == 4); }
  int indexBits() const { return bitsPerPlane * planes; }
};

std::uint8_t Byte(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint8_t>(bytes[offset]);
}

int Word(std::string_view bytes, std::size_t offset) {
  return Byte(bytes, offset) | Byte(bytes, offset + 1) << 8;
}

// The layouts that occur: one plane of 1, 2, 4 or 8 bits per pixel, planes of single
// bits up to 16 colours (EGA), and three or four planes of 8 bits (RGB, RGBA).
bool IsKnownLayout(const PcxLayout& layout) {
  if (layout.isTrueColour()) return true;
  const int bits = layout.bitsPerPlane;
  if (layout.planes == 1) return bits == 1 || bits == 2 || bits == 4 || bits == 8;
  return bits == 1 && layout.planes >= 2 && layout.planes <= 4;
}

std::optional<PcxLayout> ReadLayout(std::string_view bytes) {
  if (bytes.size() < kHeaderSize) return std::nullopt;
  const int manufacturer = Byte(bytes, 0), version = Byte(bytes, 1), encoding = Byte(bytes, 2);
  if (manufacturer != 0x0A || version > 5 || encoding != 1) return std::nullopt;

  PcxLayout layout;
  layout.version = version;
  layout.width = Word(bytes, 8) - Word(bytes, 4) + 1;
  layout.height = Word(bytes, 10) - Word(bytes, 6) + 1;
  layout.bitsPerPlane = Byte(bytes, 3);
  layout.planes = Byte(bytes, 65);
  layout.bytesPerLine = std::size_t(Word(bytes, 66));
  if (!IsKnownLayout(layout) || !FitsPictureLimits(layout.width, layout.height)) {
    return std::nullopt;
  }
  const std::size_t lineBits = std::size_t(layout.width) * layout.bitsPerPlane;
  if (layout.bytesPerLine < (lineBits + 7) / 8) return std::nullopt;
  // Padding past the pixels is allowed, but not so much that the planes outgrow the picture.
  if (layout.packedSize() > std::size_t(kMaxPicturePixels) * 4) return std::nullopt;
  return layout;
}

std::optional<std::vector<std::uint8_t>> UnpackRuns(std::string_view packed, std::size_t size) {
  // Data too short to fill the planes even with the longest runs is refused before allocating.
  if (packed.size() / 2 * kLongestRun + packed.size() % 2 < size) return std::nullopt;
  std::vector<std::uint8_t> planes;
  planes.reserve(size);
  std::size_t next = 0;
  while (planes.size() < size) {
    if (next == packed.size()) return std::nullopt;
    std::uint8_t value = Byte(packed, next++);
    std::size_t count = 1;
    if ((value & 0xC0) == 0xC0) {
      if (next == packed.size()) return std::nullopt;
      count = value & 0x3F;
      value = Byte(packed, next++);
    }
    // Runs may cross from one line into the next; the last one may overshoot the end.
    planes.insert(planes.end(), std::min(count, size - planes.size()), value);
  }
  return planes;
}

std::optional<Palette> ReadPalette(std::string_view bytes, const PcxLayout& layout) {
  Palette palette{};
  if (layout.indexBits() == 8) {
    if (bytes.size() < kHeaderSize + kEndPaletteSize) return std::nullopt;
    const std::size_t marker = bytes.size() - kEndPaletteSize;
    if (Byte(bytes, marker) != kEndPaletteMarker) return std::nullopt;
    std::copy(bytes.begin() + marker + 1, bytes.end(), palette.begin());
  } else if (layout.indexBits() == 1) {
    std::fill(palette.begin() + 3, palette.begin() + 6, 255);  // black and white
  } else if (layout.version == kVersionWithoutPalette) {
    std::copy_n(&kEgaColours[0][0], sizeof kEgaColours, palette.begin());
  } else {
    const auto header = bytes.begin() + kHeaderPaletteOffset;
    std::copy(header, header + 16 * 3, palette.begin());
  }
  return palette;
}

void PaintTrueColour(const PcxLayout& layout, const std::vector<std::uint8_t>& planes,
                     DecodedImage& image) {
  std::uint8_t* pixel = image.rgba.data();
  for (int y = 0; y < layout.height; ++y) {
    const std::uint8_t* line = planes.data() + std::size_t(y) * layout.planes * layout.bytesPerLine;
    for (int x = 0; x < layout.width; ++x, pixel += 4) {
      for (int plane = 0; plane < 4; ++plane) {
        pixel[plane] = plane < layout.planes ? line[plane * layout.bytesPerLine + x] : 255;
      }
    }
  }
}

// A pixel's palette index gathers its bits from every plane, the first plane lowest.
int PaletteIndex(const PcxLayout& layout, const std::uint8_t* line, int x) {
  const std::size_t bit = std::size_t(x) * layout.bitsPerPlane;
  const int shift = 8 - layout.bitsPerPlane - int(bit % 8);
  const int mask = (1 << layout.bitsPerPlane) - 1;
  int index = 0;
  for (int plane = 0; plane < layout.planes; ++plane) {
    const int sample = (line[plane * layout.bytesPerLine + bit / 8] >> shift) & mask;
    index |= sample << (plane * layout.bitsPerPlane);
  }
  return index;
}

void PaintIndexed(const PcxLayout& layout, const std::vector<std::uint8_t>& planes,
                  const Palette& palette, DecodedImage& image) {
  std::uint8_t* pixel = image.rgba.data();
  for (int y = 0; y < layout.height; ++y) {
    const std::uint8_t* line = planes.data() + std::size_t(y) * layout.planes * layout.bytesPerLine;
    for (int x = 0; x < layout.width; ++x, pixel += 4) {
      const std::uint8_t* colour = palette.data() + PaletteIndex(layout, line, x) * 3;
      std::copy(colour, colour + 3, pixel);
      pixel[3] = 255;
    }
  }
}

std::optional<DecodedImage> Decode(std::string_view bytes) {
  const std::optional<PcxLayout> layout = ReadLayout(bytes);
  if (!layout) return std::nullopt;

  std::optional<Palette> palette;
  std::string_view packed = bytes.substr(kHeaderSize);
  if (!layout->isTrueColour()) {
    palette = ReadPalette(bytes, *layout);
    if (!palette) return std::nullopt;
    if (layout->indexBits() == 8) packed.remove_suffix(kEndPaletteSize);
  }
  const std::optional<std::vector<std::uint8_t>> planes = UnpackRuns(packed, layout->packedSize());
  if (!planes) return std::nullopt;

  DecodedImage image = BlankImage(layout->width, layout->height);
  if (palette) {
    PaintIndexed(*layout, *planes, *palette, image);
  } else {
    PaintTrueColour(*layout, *planes, image);
  }
  return image;
}

}  // namespace

std::optional<DecodedImage> DecodePcx(std::string_view bytes) {
  return UnlessOutOfMemory([&] { return Decode(bytes); });
}

}  // namespace veltrano::decoders
