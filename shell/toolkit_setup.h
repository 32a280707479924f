#pragma once

#include <QApplication>

namespace veltrano::shell {

// How the toolkit meets a display scale that is not whole (125 %, 150 %, 175 %): the
// windows are scaled by exactly that, not rounded to a whole scale. Qt 6 does so unless
// told otherwise; it is set here because the program depends on it. Rounded up, a 150 %
// laptop screen of 1920 x 1080 would get the main window at twice its size, 2100 pixels
// wide, wider than the screen; rounded down, at 100 %, smaller than the seller chose.
// WholePixelStyle keeps every frame whole at those scales. Once, before the application
// object.
void SetUpScaling();

// The toolkit as the program uses it: the program's style and font and the toolkit's
// own words in Chinese. Once, after the application object and before the first window.
void SetUpToolkit(QApplication& application);

}  // namespace veltrano::shell
