#include "shell/program_icon.h"

#include <QPixmap>

#include "ui/picture_decoding.h"
#include "ui/pictures/program_pictures.h"

namespace veltrano::shell {

QIcon ProgramIcon() {
  const std::optional<QImage> image = ui::DecodeStillPicture(ui::ProgramIconBytes());
  return image ? QIcon(QPixmap::fromImage(*image)) : QIcon();
}

}  // namespace veltrano::shell
