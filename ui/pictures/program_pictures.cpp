#include "ui/pictures/program_pictures.h"

#include <cstddef>
#include <cstdint>

namespace veltrano::ui {
namespace {

// What ui/pictures/unpacking made of the files drawn (ui/pictures/drawings) and shrunk
// (ui/pictures/shrinking) at build time: width and height, 32-bit little-endian, then
// the pixels.
constexpr unsigned char kProgramIcon[] = {
#include "program_icon.png.inc"
};
constexpr unsigned char kRefreshPicture[] = {
#include "refresh_40x32.png.inc"
};
constexpr unsigned char kMainLinkPicture[] = {
#include "link_25x25.png.inc"
};
constexpr unsigned char kPlanLinkPicture[] = {
#include "link_32x24.png.inc"
};

constexpr int NumberAt(const unsigned char* bytes) {
  return int(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
             std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
}

template <std::size_t size>
PicturePixels Unpacked(const unsigned char (&bytes)[size]) {
  return {NumberAt(bytes), NumberAt(bytes + 4),
          std::string_view(reinterpret_cast<const char*>(bytes) + 8, size - 8)};
}

}  // namespace

PicturePixels ProgramIconPixels() {
  return Unpacked(kProgramIcon);
}
PicturePixels RefreshPicturePixels() {
  return Unpacked(kRefreshPicture);
}
PicturePixels MainLinkPicturePixels() {
  return Unpacked(kMainLinkPicture);
}
PicturePixels PlanLinkPicturePixels() {
  return Unpacked(kPlanLinkPicture);
}

}  // namespace veltrano::ui
