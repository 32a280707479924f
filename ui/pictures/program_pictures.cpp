#include "ui/pictures/program_pictures.h"

#include <cstddef>

namespace veltrano::ui {
namespace {

template <std::size_t size>
std::string_view Bytes(const unsigned char (&bytes)[size]) {
  return {reinterpret_cast<const char*>(bytes), size};
}

// The tables kProgramIcons, kRefreshPictures, kMainLinkPictures and kPlanLinkPictures.
#include "drawn_pictures.inc"

}  // namespace

std::span<const DrawnPicture> ProgramIcons() {
  return kProgramIcons;
}
std::span<const DrawnPicture> RefreshPictures() {
  return kRefreshPictures;
}
std::span<const DrawnPicture> MainLinkPictures() {
  return kMainLinkPictures;
}
std::span<const DrawnPicture> PlanLinkPictures() {
  return kPlanLinkPictures;
}

const DrawnPicture& SmallestCovering(std::span<const DrawnPicture> sizes, int width, int height) {
  for (const DrawnPicture& picture : sizes) {
    if (picture.width >= width && picture.height >= height) return picture;
  }
  return sizes.back();
}

}  // namespace veltrano::ui
