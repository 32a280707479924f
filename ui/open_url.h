#pragma once

#include "text/text.h"

namespace veltrano::ui {

// Hands the address to the desktop to open in the user's browser, never through a
// command line. False when the desktop has nothing to open it with.
bool OpenUrl(TextView address);

// Hands the folder at `path` (a stored path) to the desktop to show in its file manager.
// False when the desktop has nothing to show it with.
bool OpenFolder(TextView path);

}  // namespace veltrano::ui
