// JPEG through libjpeg-turbo. libjpeg reports a fatal error by calling error_exit, which
// must not return; ours jumps back to DecodeInto, so a broken file ends the decoding
// instead of the process.

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "decoders/decoded_image.h"
#include "decoders/picture_limits.h"
#include "decoders/unless_out_of_memory.h"

namespace veltrano::decoders {
namespace {

// An honest progressive file has about ten scans; hostile files with thousands of tiny
// scans make every scan pass over the whole picture again.
constexpr int kMaxScans = 100;
// libjpeg's own working memory: a progressive file keeps the coefficients of the whole
// picture at its full size, two bytes a sample, cleared before any data is read. This
// takes a progressive camera picture of about 20 megapixels in full colour resolution,
// or twice that with the usual halved colour; larger ones are refused.
constexpr long kMaxLibraryMemory = 128L << 20;

struct ErrorEscape {
  jpeg_error_mgr manager;  // first, so that the pointer libjpeg hands back is ours
  std::jmp_buf escape;
};

[[noreturn]] void Escape(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorEscape*>(info->err)->escape, 1);
}

// Warnings are not printed. Running out of data is refused: libjpeg would pad the rest
// of the picture with grey and call it a success.
void OnMessage(j_common_ptr info, int level) {
  const int code = info->err->msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) Escape(info);
}

void OnProgress(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) Escape(info);
}

// Everything whose life spans a jump lives here, outside the frame that calls setjmp, so
// the jump skips no destructor.
struct JpegDecoding {
  explicit JpegDecoding(std::string_view bytes) : bytes(bytes) {
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = Escape;
    errors.manager.emit_message = OnMessage;
    progress.progress_monitor = OnProgress;
  }
  JpegDecoding(const JpegDecoding&) = delete;
  JpegDecoding& operator=(const JpegDecoding&) = delete;
  ~JpegDecoding() { jpeg_destroy_decompress(&info); }

  std::string_view bytes;
  jpeg_decompress_struct info{};
  ErrorEscape errors{};
  jpeg_progress_mgr progress{};
  DecodedImage image;
};

bool IsCmyk(J_COLOR_SPACE space) {
  return space == JCS_CMYK || space == JCS_YCCK;
}

// libjpeg converts CMYK to nothing else. Adobe's files store the inks inverted, and
// they are nearly all the CMYK files there are.
void CmykRowToRgba(std::uint8_t* row, int width, bool inverted) {
  for (std::uint8_t* pixel = row; pixel != row + std::ptrdiff_t(width) * 4; pixel += 4) {
    const int key = inverted ? pixel[3] : 255 - pixel[3];
    for (int channel = 0; channel < 3; ++channel) {
      const int ink = inverted ? pixel[channel] : 255 - pixel[channel];
      pixel[channel] = std::uint8_t(ink * key / 255);
    }
    pixel[3] = 255;
  }
}

// The smallest scale in eighths at which the picture still covers `atLeast`.
unsigned ScaleInEighths(const jpeg_decompress_struct& info, PictureSize atLeast) {
  const auto covers = [](unsigned side, unsigned eighths, int wanted) {
    return (std::uint64_t{side} * eighths + 7) / 8 >= std::uint64_t(std::max(wanted, 1));
  };
  unsigned eighths = 1;
  while (eighths < 8 && !(covers(info.image_width, eighths, atLeast.width) &&
                          covers(info.image_height, eighths, atLeast.height))) {
    ++eighths;
  }
  return eighths;
}

bool DecodeInto(JpegDecoding& decoding, std::optional<PictureSize> atLeast) {
  jpeg_decompress_struct& info = decoding.info;
  if (setjmp(decoding.errors.escape)) return false;

  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kMaxLibraryMemory;
  info.progress = &decoding.progress;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(decoding.bytes.data()),
               decoding.bytes.size());
  jpeg_read_header(&info, TRUE);
  if (info.image_width > kMaxPictureSide || info.image_height > kMaxPictureSide) return false;

  const bool cmyk = IsCmyk(info.jpeg_color_space);
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  if (atLeast) {
    info.scale_num = ScaleInEighths(info, *atLeast);
    info.scale_denom = 8;
  }
  // The cap holds for the picture that comes out, which shrinking in eighths makes smaller.
  jpeg_calc_output_dimensions(&info);
  if (!FitsPictureLimits(info.output_width, info.output_height)) return false;
  jpeg_start_decompress(&info);
  if (info.output_components != 4) return false;

  decoding.image = BlankImage(int(info.output_width), int(info.output_height));
  std::uint8_t* const pixels = decoding.image.rgba.data();
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels + std::size_t(info.output_scanline) * info.output_width * 4;
    jpeg_read_scanlines(&info, &row, 1);
    if (cmyk) CmykRowToRgba(row, int(info.output_width), info.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&info);
  return true;
}

std::optional<DecodedImage> Decode(std::string_view bytes, std::optional<PictureSize> atLeast) {
  return UnlessOutOfMemory([&]() -> std::optional<DecodedImage> {
    JpegDecoding decoding(bytes);
    if (!DecodeInto(decoding, atLeast)) return std::nullopt;
    return std::move(decoding.image);
  });
}

}  // namespace

std::optional<DecodedImage> DecodeJpeg(std::string_view bytes) {
  return Decode(bytes, std::nullopt);
}

std::optional<DecodedImage> DecodeJpeg(std::string_view bytes, PictureSize atLeast) {
  return Decode(bytes, atLeast);
}

}  // namespace veltrano::decoders
