#include "ui/pictures/program_pictures.h"

#include <cstddef>

namespace veltrano::ui {
namespace {

// The files drawn at build time (ui/pictures/drawings), byte for byte.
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
std::string_view MainLinkPictureBytes() {
  return View(kMainLinkPicture);
}
std::string_view PlanLinkPictureBytes() {
  return View(kPlanLinkPicture);
}

}  // namespace veltrano::ui
