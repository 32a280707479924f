#include "shell/program_icon.h"

#include <QPixmap>

#include "shell/program_picture.h"
#include "ui/pictures/program_pictures.h"

namespace veltrano::shell {

QIcon ProgramIcon() {
  return QIcon(QPixmap::fromImage(ProgramPicture(ui::ProgramIconPixels())));
}

}  // namespace veltrano::shell
