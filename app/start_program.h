#pragma once

#include "app/main_window.h"
#include "store/store.h"
#include "text/text.h"

namespace veltrano::app {

// Creates the main window (its start-up handler runs before it shows), wires its menu
// to the plan window and the find window, and shows it. `zipDialogs` outlive it.
MainWindow* StartProgram(shell::Services services, ZipFileDialogs& zipDialogs, TextView runFolder);

}  // namespace veltrano::app
