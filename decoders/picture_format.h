#pragma once

// Which picture format a buffer holds, told from its first bytes only; the address it
// came from plays no part.

#include <string_view>

namespace veltrano::decoders {

enum class PictureFormat { None, Bmp, Jpeg, Png, Icon, Cursor, Gif, Pcx };

// Tried in this order: BMP, JPEG, PNG, icon, cursor, GIF 87a/89a, PCX. Fewer than 8
// bytes, or anything else: None.
PictureFormat SniffPictureFormat(std::string_view bytes);

}  // namespace veltrano::decoders
