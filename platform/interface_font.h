#pragma once

// The face of the windows' text: the Chinese user-interface face of Windows, which the
// windows were laid out for, where there is one; on Linux, which has none that is sure
// to be there and to fit, the one the program installs with its packages.

#include <span>
#include <string_view>

namespace veltrano::platform {

// The faces to draw in, the first there is.
std::span<const std::string_view> ProgramFontFaces();

}  // namespace veltrano::platform
