#pragma once

// The HTTP operations the web layer is written against, shaped like the Windows HTTP
// service it was first written for: a session, a connection and a request, each a
// handle, driven one blocking step at a time. Every operation reports success as true
// or a non-zero handle. Strings are UTF-16; arguments that the web layer always passes
// as "none" (user agent, proxy bypass list, HTTP version, referrer, accept types,
// additional headers at send time, contexts) are not part of this interface.
//
// CurlHttpTransport is the real one; tests pass a recording fake.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace veltrano::platform {

using HttpHandle = std::uint64_t;
inline constexpr HttpHandle kNoHttpHandle = 0;

inline constexpr int kSchemeHttp = 1;
inline constexpr int kSchemeHttps = 2;

inline constexpr std::uint32_t kAccessTypeNoProxy = 1;
inline constexpr std::uint32_t kAccessTypeNamedProxy = 3;

inline constexpr std::uint32_t kRequestFlagSecure = 0x00800000;

inline constexpr std::uint32_t kAuthTargetServer = 0;
inline constexpr std::uint32_t kAuthTargetProxy = 1;
inline constexpr std::uint32_t kAuthSchemeBasic = 1;

// SetOption: option numbers and the bits of their values.
inline constexpr std::uint32_t kOptionDisableFeature = 63;
inline constexpr std::uint32_t kDisableCookies = 1;
inline constexpr std::uint32_t kDisableRedirects = 2;
inline constexpr std::uint32_t kOptionEnableFeature = 79;
inline constexpr std::uint32_t kEnableSslRevocation = 1;

inline constexpr std::uint32_t kAddHeadersFlagAdd = 0x20000000;
inline constexpr std::uint32_t kAddHeadersFlagReplace = 0x80000000;

inline constexpr std::uint32_t kQueryRawHeadersCrlf = 22;

// The parts of a URL. Port 0 means the scheme's default.
struct UrlParts {
  int scheme = 0;  // kSchemeHttp or kSchemeHttps
  std::u16string hostName;
  std::uint16_t port = 0;
  std::u16string urlPath;    // from the "/" after the host; empty when the URL has none
  std::u16string extraInfo;  // the query and fragment, from "?" or "#"
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;

  virtual bool CheckPlatform() = 0;
  virtual bool CrackUrl(std::u16string_view url, std::uint32_t flags, UrlParts& parts) = 0;
  virtual HttpHandle Open(std::uint32_t accessType, std::u16string_view proxyName,
                          std::uint32_t flags) = 0;
  virtual HttpHandle Connect(HttpHandle session, std::u16string_view hostName,
                             std::uint16_t port) = 0;
  virtual HttpHandle OpenRequest(HttpHandle connection, std::u16string_view verb,
                                 std::u16string_view objectName, std::uint32_t flags) = 0;
  // Milliseconds; 0 or less: no limit.
  virtual bool SetTimeouts(HttpHandle request, int resolveMs, int connectMs, int sendMs,
                           int receiveMs) = 0;
  virtual bool SetCredentials(HttpHandle request, std::uint32_t target, std::uint32_t scheme,
                              std::u16string_view userName, std::u16string_view password) = 0;
  virtual bool SetOption(HttpHandle request, std::uint32_t option, std::uint32_t value) = 0;
  // Header lines, each ended by CR LF.
  virtual bool AddRequestHeaders(HttpHandle request, std::u16string_view headers,
                                 std::uint32_t modifiers) = 0;
  virtual bool SendRequest(HttpHandle request, std::string_view body,
                           std::uint32_t totalLength) = 0;
  virtual bool ReceiveResponse(HttpHandle request) = 0;
  virtual bool QueryDataAvailable(HttpHandle request, std::uint32_t& available) = 0;
  virtual bool ReadData(HttpHandle request, std::span<char> buffer, std::uint32_t& read) = 0;
  // Writes the headers as UTF-16 little-endian bytes with a terminating zero unit.
  // `length` is the buffer's size in bytes on entry; when it is too small the call
  // fails and sets `length` to the size needed, otherwise it sets `length` to the
  // bytes written without the terminator.
  virtual bool QueryHeaders(HttpHandle request, std::uint32_t infoLevel, std::span<char> buffer,
                            std::uint32_t& length) = 0;
  virtual bool CloseHandle(HttpHandle handle) = 0;
};

}  // namespace veltrano::platform
