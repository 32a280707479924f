#pragma once

#include <QCoreApplication>

#include "platform/clock.h"
#include "platform/curl_http_transport.h"
#include "platform/curl_plain_fetch.h"
#include "platform/native_file_system.h"
#include "preview/item_preview.h"
#include "shell/services.h"

namespace veltrano::app {

// The real file system, clock, HTTP transport and plain fetch, and the store and item
// preview over them, for the life of the program.
class ProgramServices final {
 public:
  ProgramServices() = default;
  ProgramServices(const ProgramServices&) = delete;
  ProgramServices& operator=(const ProgramServices&) = delete;

  shell::Services services() { return {store_, itemPreview_}; }

 private:
  platform::NativeFileSystem files_;
  platform::SystemClock clock_;
  Store store_{files_, clock_, {}};
  // Only the item preview requests anything, within the bounds of a pick.
  platform::CurlHttpTransport transport_{{.trustedAuthoritiesPem = {},
                                          .totalLimitMs = preview::kItemPageTotalMs,
                                          .largestBody = preview::kLargestItemPage}};
  platform::CurlPlainFetch plainFetch_{
      {.trustedAuthoritiesPem = {}, .totalLimitMs = preview::kItemPictureTotalMs}};
  preview::ItemPreview itemPreview_{preview::DefaultItemHost(), transport_, plainFetch_,
                                    [] { QCoreApplication::processEvents(); }};
};

}  // namespace veltrano::app
