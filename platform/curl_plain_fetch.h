#pragma once

// The plain fetch over libcurl. It shares the exchange itself with the HTTP transport
// (CurlTransfer) and the reading of a body in pieces with the HTTP routine
// (body_pieces.h), none of the routine's stages (headers, cookies, decoding): one GET
// over HTTP/1.0, a direct connection. Each phase (resolving, connecting, sending, every silence of
// the server) may last 30 seconds at most, and the whole fetch 60 seconds unless the options say
// less: the window waits for it, and a server that trickles a byte now and then would keep it
// waiting for ever. A body past 64 MiB is no picture of a product but a server filling our memory;
// either ends the fetch with nothing.

#include <memory>
#include <string>

#include "platform/plain_fetch.h"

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

class CurlPlainFetch final : public PlainFetch {
 public:
  explicit CurlPlainFetch(PlainFetchOptions options = {});
  ~CurlPlainFetch() override;

  Bytes FetchUrlBytes(TextView address) override;

 private:
  // Made on the first fetch, serving every later one until the program ends:
  // connections and resolved names are kept between fetches.
  struct Session;
  std::unique_ptr<Session> session_;

  PlainFetchOptions options_;
};

}  // namespace veltrano::platform
