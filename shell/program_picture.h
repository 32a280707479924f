#pragma once

#include <QImage>

#include "ui/pictures/program_pictures.h"

namespace veltrano::shell {

// One of the program's own pictures as an image over its embedded pixels, without a copy.
QImage ProgramPicture(const ui::PicturePixels& pixels);

}  // namespace veltrano::shell
