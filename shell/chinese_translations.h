#pragma once

#include <QCoreApplication>

namespace veltrano::shell {

// The toolkit's own words (message box buttons, the edit box's context menu) in
// Chinese, like the rest of the program.
void InstallChineseTranslations(QCoreApplication& application);

}  // namespace veltrano::shell
