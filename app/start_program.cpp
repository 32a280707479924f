#include "app/start_program.h"

#include "plans/plan_window.h"

namespace veltrano::app {

MainWindow* StartProgram(shell::Services services, TextView runFolder) {
  auto* mainWindow = new MainWindow(services, runFolder);
  QObject::connect(mainWindow, &MainWindow::planManagementRequested,
                   [services] { plans::OpenPlanWindow(services); });
  mainWindow->show();
  return mainWindow;
}

}  // namespace veltrano::app
