#pragma once

// Whether the bytes of a picture that the toolkit reads hold every part its own
// structure announces. The toolkit's BMP and GIF readers show a file cut short as a
// picture with rows or frames missing; a picture box must show nothing for it.

#include <optional>
#include <string_view>

namespace veltrano::decoders {

// The pixel data from the offset the file header gives: for an uncompressed picture its
// rows in full, for a run-length coded one the size its header announces.
bool IsCompleteBmp(std::string_view bytes);

// Every block from the screen descriptor to the trailer, with at least one image.
bool IsCompleteGif(std::string_view bytes);

// The PNG file that the first picture of an icon or cursor file is, if it is one: the
// toolkit's reader takes that picture, and its PNG reader would set room aside for
// whatever length a chunk in it announces, so our own decoder reads it instead.
std::optional<std::string_view> FirstIconPng(std::string_view bytes);

}  // namespace veltrano::decoders
