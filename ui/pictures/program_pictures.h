#pragma once

// The program's own pictures, embedded in the program as the pixels our PNG decoder makes
// of them at build time. The refresh and link pictures are drawn at build time at their
// full size (a PNG of 800 x 573 with alpha, a JPEG of 1024 x 1024) and embedded shrunk
// into the boxes that show them, exactly as those boxes shrink a picture: the windows
// show the same pixels with nothing to decode or scale when they open.

#include <string_view>

namespace veltrano::ui {

struct PicturePixels {
  int width = 0;
  int height = 0;
  std::string_view rgba;  // width * height pixels, 8-bit R G B A, rows top down
};

PicturePixels ProgramIconPixels();      // a money bag with a dollar sign, 72 x 72 with alpha
PicturePixels RefreshPicturePixels();   // two green arrows round a circle, 40 x 32 on white
PicturePixels MainLinkPicturePixels();  // a light-blue chain link on white, 25 x 25
PicturePixels PlanLinkPicturePixels();  // the same, 32 x 24

}  // namespace veltrano::ui
