#pragma once

#include "text/text.h"

namespace veltrano::ui {

// Hands the address to the desktop to open in the user's browser, never through a
// command line. Whether that worked is neither asked nor reported.
void OpenUrl(TextView address);

}  // namespace veltrano::ui
