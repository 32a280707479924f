#include "ui/picture_decoding.h"

#include <QImageReader>
#include <new>
#include <utility>

#include "decoders/complete_picture.h"
#include "decoders/decoded_image.h"
#include "decoders/picture_format.h"
#include "decoders/picture_limits.h"

namespace veltrano::ui {

using decoders::DecodedImage;
using decoders::DecodeJpeg;
using decoders::DecodePcx;
using decoders::DecodePng;
using decoders::FirstIconPng;
using decoders::FitsPictureLimits;
using decoders::IsCompleteBmp;
using decoders::kMaxPictureBytes;
using decoders::PictureFormat;
using decoders::PictureSize;
using decoders::PixelBytes;
using decoders::SniffPictureFormat;

namespace {

std::optional<QImage> ToQImage(std::optional<DecodedImage> decoded) {
  if (!decoded) return std::nullopt;
  // The image takes over the pixel buffer instead of copying it.
  auto* pixels = new PixelBytes(std::move(decoded->rgba));
  return QImage(
      pixels->data(), decoded->width, decoded->height, decoded->width * 4, QImage::Format_RGBA8888,
      [](void* owned) { delete static_cast<PixelBytes*>(owned); }, pixels);
}

// The allocation limit, which the toolkit reckons at four bytes a pixel or more, holds its
// readers to our cap on pixels before they allocate; the cap on a side is checked after.
std::optional<QImage> ReadWithToolkit(std::string_view bytes, const char* format) {
  BoundToolkitReaders();
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                          static_cast<int>(bytes.size()), format) ||
      !FitsPictureLimits(image.width(), image.height())) {
    return std::nullopt;
  }
  return image;
}

std::optional<QImage> Decode(std::string_view bytes, std::optional<QSize> shownAt) {
  const PictureFormat format = SniffPictureFormat(bytes);
  switch (format) {
    case PictureFormat::Jpeg:
      return ToQImage(shownAt ? DecodeJpeg(bytes, PictureSize{shownAt->width(), shownAt->height()})
                              : DecodeJpeg(bytes));
    case PictureFormat::Png:
      return ToQImage(DecodePng(bytes));
    case PictureFormat::Pcx:
      return ToQImage(DecodePcx(bytes));
    case PictureFormat::Bmp:
      if (!IsCompleteBmp(bytes)) return std::nullopt;
      return ReadWithToolkit(bytes, "BMP");
    case PictureFormat::Icon:
    case PictureFormat::Cursor:
      if (const std::optional<std::string_view> png = FirstIconPng(bytes)) {
        return ToQImage(DecodePng(*png));
      }
      return ReadWithToolkit(bytes, format == PictureFormat::Icon ? "ICO" : "CUR");
    case PictureFormat::Gif:
    case PictureFormat::None:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

void BoundToolkitReaders() {
  QImageReader::setAllocationLimit(static_cast<int>(kMaxPictureBytes >> 20));
}

std::optional<QImage> DecodeStillPicture(std::string_view bytes, std::optional<QSize> shownAt) {
  try {
    return Decode(bytes, shownAt);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace veltrano::ui
