#include "decoders/complete_picture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "decoders/picture_format.h"

namespace veltrano::decoders {
namespace {

// Little-endian fields, read only after the caller checked they lie within the bytes.
std::uint32_t Field(std::string_view bytes, std::size_t offset, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | static_cast<std::uint8_t>(bytes[offset + i]);
  return value;
}

constexpr std::size_t kBmpFileHeaderSize = 14;
constexpr std::uint32_t kOs2HeaderSize = 12;    // 16-bit sizes, no compression field
constexpr std::size_t kWindowsHeaderSize = 40;  // the fields every later header begins with
constexpr std::uint32_t kRle8 = 1, kRle4 = 2;

constexpr std::size_t kGifScreenEnd = 13;  // signature and logical screen descriptor
constexpr std::size_t kGifImageDescriptorSize = 10;
constexpr std::uint8_t kGifExtension = 0x21, kGifImage = 0x2C, kGifTrailer = 0x3B;

// An icon directory: a header, then an entry for each picture with the picture's size
// and offset.
constexpr std::size_t kIconFirstEntry = 6;
constexpr std::size_t kIconEntrySize = 16;
constexpr std::size_t kIconEntrySizeField = 8, kIconEntryOffsetField = 12;

// The size of a colour table that the packed field's top bit announces.
std::size_t GifColourTableSize(std::uint8_t packed) {
  return packed & 0x80 ? 3u << ((packed & 7) + 1) : 0;
}

// Steps over a chain of sub-blocks ending with an empty one; false when the bytes end first.
bool SkipSubBlocks(std::string_view bytes, std::size_t& at) {
  while (at < bytes.size()) {
    const std::size_t length = static_cast<std::uint8_t>(bytes[at]);
    at += 1 + length;
    if (length == 0) return true;
  }
  return false;
}

}  // namespace

bool IsCompleteBmp(std::string_view bytes) {
  if (bytes.size() < kBmpFileHeaderSize + 4) return false;
  const std::uint32_t headerSize = Field(bytes, kBmpFileHeaderSize, 4);
  const bool os2 = headerSize == kOs2HeaderSize;
  if (bytes.size() < kBmpFileHeaderSize + (os2 ? kOs2HeaderSize : kWindowsHeaderSize)) return false;
  const std::uint64_t dataOffset = Field(bytes, 10, 4);
  if (dataOffset > bytes.size()) return false;
  const std::uint64_t available = bytes.size() - dataOffset;
  const std::uint32_t compression = os2 ? 0 : Field(bytes, 30, 4);
  if (compression == kRle8 || compression == kRle4) {
    const std::uint32_t codedSize = Field(bytes, 34, 4);
    return codedSize > 0 && codedSize <= available;
  }
  // Signed in the newer headers: a negative height means rows top down.
  const auto size = [&](std::size_t os2Offset, std::size_t offset) -> std::int64_t {
    if (os2) return Field(bytes, os2Offset, 2);
    return std::int32_t(Field(bytes, offset, 4));
  };
  const std::int64_t width = size(18, 18);
  const std::int64_t height = size(20, 22);
  const std::int64_t bitsPerPixel = Field(bytes, os2 ? 24 : 28, 2);
  if (width <= 0) return false;
  const std::uint64_t rowSize = std::uint64_t(width * bitsPerPixel + 31) / 32 * 4;
  return rowSize > 0 && std::uint64_t(std::abs(height)) <= available / rowSize;
}

bool IsCompleteGif(std::string_view bytes) {
  if (bytes.size() < kGifScreenEnd) return false;
  std::size_t at = kGifScreenEnd + GifColourTableSize(static_cast<std::uint8_t>(bytes[10]));
  bool sawImage = false;
  while (at < bytes.size()) {
    switch (static_cast<std::uint8_t>(bytes[at])) {
      case kGifTrailer:
        return sawImage;
      case kGifExtension:
        at += 2;  // introducer and label
        if (!SkipSubBlocks(bytes, at)) return false;
        break;
      case kGifImage: {
        if (at + kGifImageDescriptorSize > bytes.size()) return false;
        at +=
            kGifImageDescriptorSize +
            GifColourTableSize(static_cast<std::uint8_t>(bytes[at + kGifImageDescriptorSize - 1]));
        at += 1;  // the smallest code size of the coded pixels
        if (!SkipSubBlocks(bytes, at)) return false;
        sawImage = true;
        break;
      }
      default:
        return false;
    }
  }
  return false;
}

std::optional<std::string_view> FirstIconPng(std::string_view bytes) {
  if (bytes.size() < kIconFirstEntry + kIconEntrySize) return std::nullopt;
  const std::uint32_t size = Field(bytes, kIconFirstEntry + kIconEntrySizeField, 4);
  const std::uint32_t offset = Field(bytes, kIconFirstEntry + kIconEntryOffsetField, 4);
  if (offset > bytes.size()) return std::nullopt;
  const std::string_view picture = bytes.substr(offset, size);
  if (SniffPictureFormat(picture) != PictureFormat::Png) return std::nullopt;
  return picture;
}

}  // namespace veltrano::decoders
