#include "shell/toolkit_setup.h"

#include "shell/chinese_translations.h"
#include "shell/program_font.h"

namespace veltrano::shell {

void SetUpToolkit(QApplication& application) {
  UseProgramFont();
  InstallChineseTranslations(application);
}

}  // namespace veltrano::shell
