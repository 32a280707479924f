#pragma once

// The plain fetch of a picture's bytes, apart from the HTTP request routine and
// sharing nothing with it: one GET over HTTP/1.0 for any content type, a direct
// connection, redirects followed, and the status not examined, so an error page's
// body comes back like a picture. Each phase (resolving, connecting, sending, every
// silence of the server) may last 30 seconds at most, and the whole fetch 60 seconds
// unless the options say less: the window waits for it, and a server that trickles a
// byte now and then would keep it waiting for ever. A body past 64 MiB is no picture
// of a product but a server filling our memory; either ends the fetch with nothing.

#include <curl/curl.h>

#include <memory>
#include <string>

#include "text/text.h"

namespace veltrano::platform {

struct PlainFetchOptions {
  // PEM certificates of the only authorities to trust, for tests against loopback
  // servers; empty: the system's authorities.
  std::string trustedAuthoritiesPem;
  // The longest any phase may last, a silence of the server included.
  int phaseLimitMs = 30000;
  // The longest the whole fetch may last, from its start, redirects included.
  int totalLimitMs = 60000;
  // The largest body taken: a larger one gives nothing.
  std::size_t largestBody = 64 * 1024 * 1024;
};

class PlainFetch final {
 public:
  explicit PlainFetch(PlainFetchOptions options = {});
  PlainFetch(const PlainFetch&) = delete;
  PlainFetch& operator=(const PlainFetch&) = delete;
  ~PlainFetch();

  // The body of an "http" or "https" address ("#" and what follows are not sent; a
  // user name and password in it are used). Empty bytes for an empty address, one
  // without a host ("http:" alone), a failed connection or request, a fetch past its
  // time and a body past its bound; the bytes read before another failure part-way.
  Bytes FetchUrlBytes(TextView address);

 private:
  PlainFetchOptions options_;
  // Made on the first fetch, serving every later one until the program ends:
  // connections and resolved names are kept between fetches.
  CURLSH* session_ = nullptr;
};

}  // namespace veltrano::platform
