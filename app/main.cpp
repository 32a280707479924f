// The program: no command line, no configuration; everything it stores lies in
// "baobeishuju" beside the program file. It ends when its last window closes.

#include <QApplication>

#include "app/program_services.h"
#include "app/start_program.h"
#include "shell/toolkit_setup.h"

int main(int, char** argv) {
  using namespace veltrano;
  // The toolkit sees the program's name and nothing else of the command line.
  int toolkitArgumentCount = 1;
  char* toolkitArguments[] = {argv[0], nullptr};
  shell::SetUpScaling();
  QApplication application(toolkitArgumentCount, toolkitArguments);
  // Desktops match both windows to the menu entry of this name (scripts/desktop-entry).
  QGuiApplication::setDesktopFileName(QStringLiteral("veltrano"));
  shell::SetUpToolkit(application);

  app::ProgramServices services;
  const auto zipDialogs = app::SystemZipFileDialogs();
  app::StartProgram(services.services(), *zipDialogs, platform::ProgramFolder());
  QApplication::exec();
  return 0;
}
