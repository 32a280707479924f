#include "platform/interface_font.h"

namespace veltrano::platform {

std::span<const std::string_view> ProgramFontFaces() {
#ifdef _WIN32
  // Every Windows since 8 has the first; wine, which tests the program, has the second
  // from the Linux system's fonts.
  static constexpr std::string_view kFaces[] = {"Microsoft YaHei UI", "WenQuanYi Micro Hei"};
#else
  static constexpr std::string_view kFaces[] = {"WenQuanYi Micro Hei"};
#endif
  return kFaces;
}

}  // namespace veltrano::platform
