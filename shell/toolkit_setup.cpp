#include "shell/toolkit_setup.h"

#include "shell/chinese_translations.h"
#include "shell/program_font.h"
#include "shell/program_style.h"

namespace veltrano::shell {

void SetUpToolkit(QApplication& application) {
  UseProgramStyle();
  UseProgramFont();
  InstallChineseTranslations(application);
}

}  // namespace veltrano::shell
