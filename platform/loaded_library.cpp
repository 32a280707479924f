#include "platform/loaded_library.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#else
#include <dlfcn.h>
#endif

namespace veltrano::platform {

#ifdef _WIN32
// Only the program's own folder and the system's are searched, for the library and for
// those it brings: never the current folder or PATH, where anyone may put a DLL.
std::optional<LoadedLibrary> LoadedLibrary::Open(const char* windowsName, const char*) {
  const std::string ascii(windowsName);
  const std::wstring name(ascii.begin(), ascii.end());
  HMODULE library = ::LoadLibraryExW(
      name.c_str(), nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library == nullptr) return std::nullopt;
  return LoadedLibrary(library);
}

void* LoadedLibrary::Symbol(const char* name) const {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_), name));
}
#else
// Functions are bound on their first call, as for a library linked in: binding all of a
// library's and of those it brings at once costs more than the first use of a few.
std::optional<LoadedLibrary> LoadedLibrary::Open(const char*, const char* soname) {
  void* library = ::dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  return LoadedLibrary(library);
}

void* LoadedLibrary::Symbol(const char* name) const {
  return ::dlsym(handle_, name);
}
#endif

}  // namespace veltrano::platform
