// The program's own start-up, ended at its first painted window.

#include <QApplication>

#include "app/program_services.h"
#include "app/start_program.h"
#include "bench/first_paint.h"
#include "shell/toolkit_setup.h"

int main(int argc, char** argv) {
  using namespace veltrano;
  shell::SetUpScaling();
  QApplication application(argc, argv);
  shell::SetUpToolkit(application);
  app::ProgramServices services;
  const auto zipDialogs = app::SystemZipFileDialogs();
  new QuitAfterFirstPaint(
      app::StartProgram(services.services(), *zipDialogs, platform::ProgramFolder()));
  return QApplication::exec();
}
