// PNG through libpng. libpng reports a fatal error through our error function, which
// jumps back to DecodeInto, so a broken file ends the decoding instead of the process.

#include <png.h>

#include <cstring>

#include "decoders/decoded_image.h"
#include "decoders/picture_limits.h"
#include "decoders/unless_out_of_memory.h"

namespace veltrano::decoders {
namespace {

struct MemorySource {
  std::string_view bytes;
  std::size_t offset = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
  if (count > source->bytes.size() - source->offset) png_error(png, "truncated");
  std::memcpy(out, source->bytes.data() + source->offset, count);
  source->offset += count;
}

[[noreturn]] void OnError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Everything whose life spans a jump lives here, outside the frame that calls setjmp, so
// the jump skips no destructor.
struct PngDecoding {
  explicit PngDecoding(std::string_view bytes) : source{bytes} {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png != nullptr) info = png_create_info_struct(png);
  }
  PngDecoding(const PngDecoding&) = delete;
  PngDecoding& operator=(const PngDecoding&) = delete;
  ~PngDecoding() { png_destroy_read_struct(&png, &info, nullptr); }

  png_structp png = nullptr;
  png_infop info = nullptr;
  MemorySource source;
  DecodedImage image;
  std::vector<png_bytep> rows;
};

// Every colour type and depth becomes 8-bit RGBA: palettes and grey expanded, a
// transparent colour turned into alpha, 16-bit samples scaled down, opaque alpha added.
void AskForRgba(png_structp png, png_infop info) {
  const png_byte colourType = png_get_color_type(png, info);
  const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);
  png_set_scale_16(png);
  if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !transparentColour) {
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

bool DecodeInto(PngDecoding& decoding) {
  png_structp png = decoding.png;
  png_infop info = decoding.info;
  if (png == nullptr || info == nullptr) return false;
  if (setjmp(png_jmpbuf(png))) return false;

  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
  // The pixels need no chunk beyond the header, palette, transparency and data, and the
  // others cost memory out of all proportion to the file: libpng sets room aside for a
  // chunk's whole announced length, up to 2 GiB, clears it and only then reads (its own
  // limit on a chunk's size is a benign error, which a release build only warns of), and
  // it keeps every text it inflates. Skipped chunks are read through in small pieces.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_read_fn(png, &decoding.source, ReadFromMemory);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!FitsPictureLimits(width, height)) return false;

  AskForRgba(png, info);
  if (png_get_rowbytes(png, info) != std::size_t(width) * 4) return false;
  decoding.image = BlankImage(int(width), int(height));
  decoding.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    decoding.rows[y] = decoding.image.rgba.data() + std::size_t(y) * width * 4;
  }
  png_read_image(png, decoding.rows.data());
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<DecodedImage> DecodePng(std::string_view bytes) {
  return UnlessOutOfMemory([&]() -> std::optional<DecodedImage> {
    PngDecoding decoding(bytes);
    if (!DecodeInto(decoding)) return std::nullopt;
    return std::move(decoding.image);
  });
}

}  // namespace veltrano::decoders
