#pragma once

// The program's own pictures, embedded in the program as image files. The refresh and
// link pictures are drawn at build time at their full size (a PNG of 800 x 573 with
// alpha, a JPEG of 1024 x 1024) and embedded shrunk into the boxes that show them,
// exactly as those boxes shrink a picture: the windows show the same pixels with
// nothing large to decode and scale when they open.

#include <string_view>

namespace veltrano::ui {

std::string_view ProgramIconBytes();      // a money bag with a dollar sign, PNG 72 x 72 with alpha
std::string_view RefreshPictureBytes();   // two green arrows round a circle, PNG 40 x 32 on white
std::string_view MainLinkPictureBytes();  // a light-blue chain link on white, PNG 25 x 25
std::string_view PlanLinkPictureBytes();  // the same, PNG 32 x 24

}  // namespace veltrano::ui
