#pragma once

#include <QIcon>

namespace veltrano::shell {

// The money bag, decoded from the embedded picture drawn for the size the platform asks
// for, or the nearest larger one shrunk to it.
QIcon ProgramIcon();

}  // namespace veltrano::shell
