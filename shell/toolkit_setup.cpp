#include "shell/toolkit_setup.h"

#include "shell/chinese_translations.h"
#include "shell/program_font.h"
#include "shell/whole_pixel_style.h"

namespace veltrano::shell {

void SetUpScaling() {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

void SetUpToolkit(QApplication& application) {
  QApplication::setStyle(new WholePixelStyle);
  UseProgramFont();
  InstallChineseTranslations(application);
}

}  // namespace veltrano::shell
