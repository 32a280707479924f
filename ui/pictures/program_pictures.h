#pragma once

// The program's own pictures, drawn at build time (ui/pictures/drawings) and embedded in
// the program as PNG files: each at the size of the box that shows it at every device
// pixel ratio a desktop uses (1, 1.25, 1.5, 1.75, 2, 2.25, 2.5 and 3), so that a box shows
// a picture drawn for the pixels it covers on its screen.

#include <span>
#include <string_view>

namespace veltrano::ui {

// One size of a picture, in device pixels.
struct DrawnPicture {
  int width;
  int height;
  std::string_view png;
};

// Each picture's sizes, smallest first: the first is the picture at ratio 1.
std::span<const DrawnPicture> ProgramIcons();      // a money bag with a dollar sign, square,
                                                   // 16 to 256 with alpha, 72 among them
std::span<const DrawnPicture> RefreshPictures();   // two green arrows round a circle, with
                                                   // alpha, 40 x 32 at ratio 1
std::span<const DrawnPicture> MainLinkPictures();  // a light-blue chain link on white, 25 x 25
std::span<const DrawnPicture> PlanLinkPictures();  // the same, 32 x 24

// The smallest of `sizes` at least `width` x `height`, or the largest when none is.
const DrawnPicture& SmallestCovering(std::span<const DrawnPicture> sizes, int width, int height);

}  // namespace veltrano::ui
