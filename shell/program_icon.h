#pragma once

#include <QIcon>

namespace veltrano::shell {

// The money bag, decoded from its embedded picture like any other picture.
QIcon ProgramIcon();

}  // namespace veltrano::shell
