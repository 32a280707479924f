#include "platform/curl_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <optional>

namespace veltrano::platform {
namespace {

#ifdef _WIN32
using Library = HMODULE;

// Only the program's own folder and the system's are searched, for libcurl and for the
// libraries it brings: never the current folder or PATH, where anyone may put a DLL.
Library OpenCurl() {
  return ::LoadLibraryExW(L"libcurl.dll", nullptr,
                          LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void* Symbol(Library library, const char* name) {
  return reinterpret_cast<void*>(::GetProcAddress(library, name));
}
#else
using Library = void*;

// Functions are bound on their first call, as for a library linked in: binding all of
// libcurl's and of the libraries it brings at once costs more than a small request.
Library OpenCurl() {
  return ::dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
}

void* Symbol(Library library, const char* name) {
  return ::dlsym(library, name);
}
#endif

template <typename Function>
bool Bind(Library library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(Symbol(library, name));
  return function != nullptr;
}

std::optional<CurlLibrary> Load() {
  Library library = OpenCurl();
  if (library == nullptr) return std::nullopt;
  CurlLibrary curl{};
  const bool bound =
      Bind(library, "curl_global_init", curl.global_init) &&
      Bind(library, "curl_version_info", curl.version_info) &&
      Bind(library, "curl_free", curl.free) && Bind(library, "curl_easy_init", curl.easy_init) &&
      Bind(library, "curl_easy_setopt", curl.easy_setopt) &&
      Bind(library, "curl_easy_getinfo", curl.easy_getinfo) &&
      Bind(library, "curl_easy_pause", curl.easy_pause) &&
      Bind(library, "curl_easy_cleanup", curl.easy_cleanup) &&
      Bind(library, "curl_multi_init", curl.multi_init) &&
      Bind(library, "curl_multi_add_handle", curl.multi_add_handle) &&
      Bind(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
      Bind(library, "curl_multi_perform", curl.multi_perform) &&
      Bind(library, "curl_multi_poll", curl.multi_poll) &&
      Bind(library, "curl_multi_info_read", curl.multi_info_read) &&
      Bind(library, "curl_multi_cleanup", curl.multi_cleanup) &&
      Bind(library, "curl_share_init", curl.share_init) &&
      Bind(library, "curl_share_setopt", curl.share_setopt) &&
      Bind(library, "curl_share_cleanup", curl.share_cleanup) &&
      Bind(library, "curl_slist_append", curl.slist_append) &&
      Bind(library, "curl_slist_free_all", curl.slist_free_all) &&
      Bind(library, "curl_url", curl.url) && Bind(library, "curl_url_set", curl.url_set) &&
      Bind(library, "curl_url_get", curl.url_get) &&
      Bind(library, "curl_url_cleanup", curl.url_cleanup);
  // The library stays loaded for the life of the program, as its handles may.
  if (!bound || curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
  return curl;
}

}  // namespace

const CurlLibrary* Curl() {
  static const std::optional<CurlLibrary> library = Load();
  return library ? &*library : nullptr;
}

}  // namespace veltrano::platform
