#pragma once

// The HTTP operations over libcurl, with the behaviour the web layer was written for:
// redirects followed unless turned off, cookies kept between the hops of one request
// unless turned off, the body handed over undecoded, HTTP/1.1, Basic credentials for
// the server and the proxy. Certificates are always checked.

#include <memory>
#include <string>

#include "platform/http_transport.h"

namespace veltrano::platform {

struct CurlTransportOptions {
  // PEM certificates of the only authorities to trust, in place of the system's: for
  // tests against loopback servers with certificates of their own. Empty: the
  // system's authorities.
  std::string trustedAuthoritiesPem;
  // For a caller whose window waits on every request: the longest one request may
  // take from its sending on, redirects included, and the largest body it may have;
  // 0: no limit. An exchange past either is ended, and its response with it: its
  // headers can no longer be queried.
  int totalLimitMs = 0;
  std::size_t largestBody = 0;
};

class CurlHttpTransport final : public HttpTransport {
 public:
  explicit CurlHttpTransport(CurlTransportOptions options = {});
  ~CurlHttpTransport() override;

  bool CheckPlatform() override;
  bool CrackUrl(std::u16string_view url, std::uint32_t flags, UrlParts& parts) override;
  HttpHandle Open(std::uint32_t accessType, std::u16string_view proxyName,
                  std::uint32_t flags) override;
  HttpHandle Connect(HttpHandle session, std::u16string_view hostName, std::uint16_t port) override;
  HttpHandle OpenRequest(HttpHandle connection, std::u16string_view verb,
                         std::u16string_view objectName, std::uint32_t flags) override;
  bool SetTimeouts(HttpHandle request, int resolveMs, int connectMs, int sendMs,
                   int receiveMs) override;
  bool SetCredentials(HttpHandle request, std::uint32_t target, std::uint32_t scheme,
                      std::u16string_view userName, std::u16string_view password) override;
  bool SetOption(HttpHandle request, std::uint32_t option, std::uint32_t value) override;
  bool AddRequestHeaders(HttpHandle request, std::u16string_view headers,
                         std::uint32_t modifiers) override;
  bool SendRequest(HttpHandle request, std::string_view body, std::uint32_t totalLength) override;
  bool ReceiveResponse(HttpHandle request) override;
  bool QueryDataAvailable(HttpHandle request, std::uint32_t& available) override;
  bool ReadData(HttpHandle request, std::span<char> buffer, std::uint32_t& read) override;
  bool QueryHeaders(HttpHandle request, std::uint32_t infoLevel, std::span<char> buffer,
                    std::uint32_t& length) override;
  bool CloseHandle(HttpHandle handle) override;

 private:
  // The sessions, connections and requests by their handles.
  struct Handles;

  CurlTransportOptions options_;
  std::unique_ptr<Handles> handles_;
};

}  // namespace veltrano::platform
