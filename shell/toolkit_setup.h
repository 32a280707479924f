#pragma once

#include <QApplication>

namespace veltrano::shell {

// The toolkit as the program uses it: the program's font and the toolkit's
// own words in Chinese. Once, after the application object and before the first window.
void SetUpToolkit(QApplication& application);

}  // namespace veltrano::shell
