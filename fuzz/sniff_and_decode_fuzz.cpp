// The road bytes from the network take: sniffed, then handed to the decoder of their format.

#include "decoders/complete_picture.h"
#include "decoders/picture_format.h"
#include "fuzz/checked_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrano::decoders;
  const std::string_view bytes = veltrano::fuzz::AsBytes(data, size);
  switch (SniffPictureFormat(bytes)) {
    case PictureFormat::Jpeg:
      veltrano::fuzz::CheckDecoded(DecodeJpeg(bytes));
      break;
    case PictureFormat::Png:
      veltrano::fuzz::CheckDecoded(DecodePng(bytes));
      break;
    case PictureFormat::Pcx:
      veltrano::fuzz::CheckDecoded(DecodePcx(bytes));
      break;
    case PictureFormat::Bmp:  // checked here, then read by the toolkit's own readers
      IsCompleteBmp(bytes);
      break;
    case PictureFormat::Icon:
    case PictureFormat::Cursor:
      if (const std::optional<std::string_view> png = FirstIconPng(bytes)) {
        veltrano::fuzz::CheckDecoded(DecodePng(*png));
      }
      break;
    case PictureFormat::Gif:
      IsCompleteGif(bytes);
      break;
    default:
      break;
  }
  return 0;
}
