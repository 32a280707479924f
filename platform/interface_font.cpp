#include "platform/interface_font.h"

namespace veltrano::platform {

std::optional<std::string_view> ProgramFontFace() {
#ifdef _WIN32
  return std::nullopt;
#else
  return "WenQuanYi Micro Hei";
#endif
}

}  // namespace veltrano::platform
