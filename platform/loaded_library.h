#pragma once

// A library loaded by name when the program first needs it rather than when it starts,
// its functions looked up by name. It stays loaded for the life of the program, as the
// handles it gives out may.

#include <optional>

namespace veltrano::platform {

class LoadedLibrary final {
 public:
  // The library of that file name: the DLL's on Windows, the soname elsewhere. Nothing
  // where it cannot be loaded.
  static std::optional<LoadedLibrary> Open(const char* windowsName, const char* soname);

  // Points `function` at the library's function of that name; false where it has none.
  template <typename Function>
  bool Bind(const char* name, Function& function) const {
    function = reinterpret_cast<Function>(Symbol(name));
    return function != nullptr;
  }

 private:
  explicit LoadedLibrary(void* handle) : handle_(handle) {}
  void* Symbol(const char* name) const;

  void* handle_;
};

}  // namespace veltrano::platform
