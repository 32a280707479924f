#pragma once

// The program's own pictures, embedded in the program as image files.

#include <string_view>

namespace veltrano::ui {

std::string_view ProgramIconBytes();  // a money bag with a dollar sign, icon file, 72 x 72, 32 bits
std::string_view
RefreshPictureBytes();                // two green arrows round a circle, PNG 800 x 573 with alpha
std::string_view LinkPictureBytes();  // a light-blue chain link on white, JPEG 1024 x 1024

}  // namespace veltrano::ui
