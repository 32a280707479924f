#pragma once

// Turns picture bytes into an image by the format their first bytes announce:
// JPEG, PNG and PCX through our own decoders, BMP, icon and cursor through the
// toolkit's readers with the format named. GIF is left to PictureBox, which plays it.

#include <QImage>
#include <optional>
#include <string_view>

namespace veltrano::ui {

// Holds the toolkit's readers, for the whole program, to the memory our own decoders
// may take for one picture; every reading of picture bytes through the toolkit sets it.
void BoundToolkitReaders();

// Nothing for a format we do not show or a picture that fails to decode. A picture
// that is to be shown shrunk into `shownAt` may come out smaller than its own size,
// never smaller than that. A picture the memory does not suffice for is nothing too.
std::optional<QImage> DecodeStillPicture(std::string_view bytes,
                                         std::optional<QSize> shownAt = std::nullopt);

}  // namespace veltrano::ui
