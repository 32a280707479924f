#include "platform/curl_library.h"

#include <optional>

#include "platform/loaded_library.h"

namespace veltrano::platform {
namespace {

std::optional<CurlLibrary> Load() {
  const std::optional<LoadedLibrary> library = LoadedLibrary::Open("libcurl.dll", "libcurl.so.4");
  if (!library) return std::nullopt;
  CurlLibrary curl{};
  const bool bound =
      library->Bind("curl_global_init", curl.global_init) &&
      library->Bind("curl_version_info", curl.version_info) &&
      library->Bind("curl_free", curl.free) && library->Bind("curl_easy_init", curl.easy_init) &&
      library->Bind("curl_easy_setopt", curl.easy_setopt) &&
      library->Bind("curl_easy_getinfo", curl.easy_getinfo) &&
      library->Bind("curl_easy_pause", curl.easy_pause) &&
      library->Bind("curl_easy_cleanup", curl.easy_cleanup) &&
      library->Bind("curl_multi_init", curl.multi_init) &&
      library->Bind("curl_multi_add_handle", curl.multi_add_handle) &&
      library->Bind("curl_multi_remove_handle", curl.multi_remove_handle) &&
      library->Bind("curl_multi_perform", curl.multi_perform) &&
      library->Bind("curl_multi_poll", curl.multi_poll) &&
      library->Bind("curl_multi_info_read", curl.multi_info_read) &&
      library->Bind("curl_multi_cleanup", curl.multi_cleanup) &&
      library->Bind("curl_share_init", curl.share_init) &&
      library->Bind("curl_share_setopt", curl.share_setopt) &&
      library->Bind("curl_share_cleanup", curl.share_cleanup) &&
      library->Bind("curl_slist_append", curl.slist_append) &&
      library->Bind("curl_slist_free_all", curl.slist_free_all) &&
      library->Bind("curl_url", curl.url) && library->Bind("curl_url_set", curl.url_set) &&
      library->Bind("curl_url_get", curl.url_get) &&
      library->Bind("curl_url_cleanup", curl.url_cleanup);
  if (!bound || curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
  return curl;
}

}  // namespace

const CurlLibrary* Curl() {
  static const std::optional<CurlLibrary> library = Load();
  return library ? &*library : nullptr;
}

}  // namespace veltrano::platform
