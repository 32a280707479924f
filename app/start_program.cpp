#include "app/start_program.h"

#include <QPointer>

#include "finder/find_window.h"
#include "plans/plan_window.h"
#include "shell/window_handlers.h"

namespace veltrano::app {

MainWindow* StartProgram(shell::Services services, TextView runFolder) {
  auto* mainWindow = new MainWindow(services, runFolder);
  QObject::connect(mainWindow, &MainWindow::planManagementRequested,
                   [services] { plans::OpenPlanWindow(services); });
  QObject::connect(mainWindow, &MainWindow::findRequested, [services, mainWindow] {
    finder::OpenFindWindow(services.store, [main = QPointer<MainWindow>(mainWindow)](
                                               const FoundHit& hit) {
      if (!main || shell::IsClosed(main)) return false;
      main->ShowFoundHit(hit);
      return true;
    });
  });
  mainWindow->show();
  return mainWindow;
}

}  // namespace veltrano::app
