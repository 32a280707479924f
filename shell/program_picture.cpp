#include "shell/program_picture.h"

namespace veltrano::shell {

QImage ProgramPicture(const ui::PicturePixels& pixels) {
  return QImage(reinterpret_cast<const uchar*>(pixels.rgba.data()), pixels.width, pixels.height,
                pixels.width * 4, QImage::Format_RGBA8888);
}

}  // namespace veltrano::shell
