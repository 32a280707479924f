#pragma once

#include <QIcon>

namespace veltrano::shell {

// The money bag, from its embedded pixels.
QIcon ProgramIcon();

}  // namespace veltrano::shell
