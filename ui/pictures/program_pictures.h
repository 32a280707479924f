#pragma once

// The program's own pictures, embedded in the program as PNG files drawn at build time
// at the size of the boxes that show them (ui/pictures/drawings).

#include <string_view>

namespace veltrano::ui {

std::string_view ProgramIconBytes();      // a money bag with a dollar sign, PNG 72 x 72 with alpha
std::string_view RefreshPictureBytes();   // two green arrows round a circle, PNG 40 x 32 with alpha
std::string_view MainLinkPictureBytes();  // a light-blue chain link on white, PNG 25 x 25
std::string_view PlanLinkPictureBytes();  // the same, PNG 32 x 24

}  // namespace veltrano::ui
