#include <windows.h>

#include <string>

#include "platform/native_file_system.h"
#include "platform/system_files.h"

namespace veltrano::platform {

Text ProgramFolder() {
  // A path may be longer than MAX_PATH: the buffer grows until the name fits.
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (length == 0) return Text();
    if (length < program.size()) {
      program.resize(length);
      break;
    }
    program.resize(program.size() * 2);
  }
  return system::StoredName(std::wstring_view(program).substr(0, program.rfind(L'\\')));
}

}  // namespace veltrano::platform
