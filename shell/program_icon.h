#pragma once

#include <QIcon>

namespace veltrano::shell {

// The money bag, decoded from the embedded icon file like any other picture.
QIcon ProgramIcon();

}  // namespace veltrano::shell
