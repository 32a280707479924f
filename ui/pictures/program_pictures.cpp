#include "ui/pictures/program_pictures.h"

#include <cstddef>

namespace veltrano::ui {
namespace {

// The files drawn at build time (ui/pictures/drawings), byte for byte.
constexpr unsigned char kProgramIcon[] = {
#include "program_icon.ico.inc"
};
constexpr unsigned char kRefreshPicture[] = {
#include "refresh.png.inc"
};
constexpr unsigned char kLinkPicture[] = {
#include "link.jpg.inc"
};

template <std::size_t size>
std::string_view View(const unsigned char (&bytes)[size]) {
  return {reinterpret_cast<const char*>(bytes), size};
}

}  // namespace

std::string_view ProgramIconBytes() {
  return View(kProgramIcon);
}
std::string_view RefreshPictureBytes() {
  return View(kRefreshPicture);
}
std::string_view LinkPictureBytes() {
  return View(kLinkPicture);
}

}  // namespace veltrano::ui
