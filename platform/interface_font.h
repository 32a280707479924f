#pragma once

// The face of the windows' text. A Chinese Windows desktop has its own user-interface
// font, which the windows were laid out for; a Linux desktop has none that is sure to
// be there and to fit, so the program brings one of its packages.

#include <optional>
#include <string_view>

namespace veltrano::platform {

// The face to draw in, or nothing where the system's own interface font serves.
std::optional<std::string_view> ProgramFontFace();

}  // namespace veltrano::platform
