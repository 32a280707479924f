#include "decoders/picture_format.h"

#include <cstdint>

namespace veltrano::decoders {
namespace {

bool StartsWith(std::string_view bytes, std::string_view signature) {
  return bytes.substr(0, signature.size()) == signature;
}

// Icons and cursors share one header: two zero bytes, the kind, and a non-zero count.
bool IsIconDirectory(std::string_view bytes, char kind) {
  return StartsWith(bytes, std::string_view("\0\0", 2)) && bytes[2] == kind && bytes[3] == 0 &&
         (bytes[4] != 0 || bytes[5] != 0);
}

bool IsPcx(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  if (byte(0) != 0x0A) return false;
  return (byte(1) <= 5 && byte(2) == 1 && byte(3) == 8) ||
         (byte(1) == 3 && byte(2) == 1 && byte(3) == 1);
}

}  // namespace

PictureFormat SniffPictureFormat(std::string_view bytes) {
  if (bytes.size() < 8) return PictureFormat::None;
  if (StartsWith(bytes, "BM")) return PictureFormat::Bmp;
  if (StartsWith(bytes, "\xFF\xD8")) return PictureFormat::Jpeg;
  if (StartsWith(bytes, "\x89PNG")) return PictureFormat::Png;
  if (IsIconDirectory(bytes, 1)) return PictureFormat::Icon;
  if (IsIconDirectory(bytes, 2)) return PictureFormat::Cursor;
  if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return PictureFormat::Gif;
  if (IsPcx(bytes)) return PictureFormat::Pcx;
  return PictureFormat::None;
}

}  // namespace veltrano::decoders
