#include "app/start_program.h"

#include <QPointer>

#include "finder/finder_window.h"
#include "plans/plan_window.h"
#include "shell/window_handlers.h"

namespace veltrano::app {

MainWindow* StartProgram(shell::Services services, ZipFileDialogs& zipDialogs, TextView runFolder) {
  auto* mainWindow = new MainWindow(services, zipDialogs, runFolder);
  QObject::connect(mainWindow, &MainWindow::planManagementRequested,
                   [services] { plans::OpenPlanWindow(services); });
  QObject::connect(mainWindow, &MainWindow::findRequested, [services, mainWindow] {
    finder::OpenFinderWindow(
        services.store,
        [main = QPointer<MainWindow>(mainWindow)](const FoundHit& hit) -> std::optional<HitState> {
          if (!main || shell::IsClosed(main)) return std::nullopt;
          return main->ShowFoundHit(hit);
        });
  });
  mainWindow->show();
  return mainWindow;
}

}  // namespace veltrano::app
