#include "platform/curl_http_transport.h"

#include <algorithm>
#include <map>
#include <variant>

#include "platform/crack_url.h"
#include "platform/curl_library.h"
#include "platform/curl_transfer.h"
#include "platform/proxy_name.h"
#include "platform/stored_text.h"
#include "platform/utf16_bytes.h"
#include "text/ascii_case.h"

namespace veltrano::platform {
namespace {

// The object name as a URL path: blanks, control characters and everything beyond
// ASCII percent-encoded from UTF-8.
std::string EscapedObjectName(std::u16string_view objectName) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped = objectName.starts_with(u'/') ? "" : "/";
  for (const char c : Utf8FromUtf16(objectName)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F) {
      escaped += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string HostForUrl(std::u16string_view host) {
  std::string utf8 = Utf8FromUtf16(host);
  return utf8.find(':') != std::string::npos && !utf8.starts_with('[') ? "[" + utf8 + "]" : utf8;
}

bool IsTokenCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte > 0x20 && byte < 0x7F && c != ':';
}

// The name of a header line in libcurl's form, "Name: value" or "Name;".
std::string_view NameOf(std::string_view line) {
  return line.substr(0, line.find_first_of(":;"));
}

// A header line as libcurl takes it; an empty value needs "Name;", since "Name:"
// would remove the header. Nothing for a line that is not a header: one without a
// name or with a line break inside could smuggle in lines of its own.
std::optional<std::string> CurlHeaderLine(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == 0 || colon == std::string_view::npos) return std::nullopt;
  if (!std::ranges::all_of(line.substr(0, colon), IsTokenCharacter)) return std::nullopt;
  if (line.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  const std::string_view value = line.substr(colon + 1);
  if (value.find_first_not_of(" \t") == std::string_view::npos)
    return std::string(line.substr(0, colon)) + ";";
  return std::string(line);
}

struct Session {
  std::string proxyList;  // empty: no proxy
};
struct Connection {
  Session session;
  std::string host;  // UTF-8, IPv6 addresses in brackets
  std::uint16_t port = 0;
};
struct Request {
  TransferSettings settings;
  std::unique_ptr<CurlTransfer> transfer;  // from SendRequest on
};

}  // namespace

struct CurlHttpTransport::Handles {
  using Object = std::variant<Session, Connection, Request>;

  template <typename T>
  T* Find(HttpHandle handle) {
    const auto found = objects.find(handle);
    return found == objects.end() ? nullptr : std::get_if<T>(&found->second);
  }
  HttpHandle Add(Object object) {
    objects.emplace(++lastHandle, std::move(object));
    return lastHandle;
  }

  std::map<HttpHandle, Object> objects;
  HttpHandle lastHandle = kNoHttpHandle;
};

CurlHttpTransport::CurlHttpTransport(CurlTransportOptions options)
    : options_(std::move(options)), handles_(std::make_unique<Handles>()) {}

CurlHttpTransport::~CurlHttpTransport() = default;

bool CurlHttpTransport::CheckPlatform() {
  if (Curl() == nullptr) return false;
  const curl_version_info_data* info = Curl()->version_info(CURLVERSION_NOW);
  return info && (info->features & CURL_VERSION_SSL) != 0;
}

bool CurlHttpTransport::CrackUrl(std::u16string_view url, std::uint32_t flags, UrlParts& parts) {
  return flags == 0 && CrackHttpUrl(url, parts);
}

HttpHandle CurlHttpTransport::Open(std::uint32_t accessType, std::u16string_view proxyName,
                                   std::uint32_t flags) {
  if (flags != 0) return kNoHttpHandle;  // only synchronous sessions
  if (accessType == kAccessTypeNoProxy) return handles_->Add(Session{});
  if (accessType == kAccessTypeNamedProxy && !proxyName.empty())
    return handles_->Add(Session{Utf8FromUtf16(proxyName)});
  return kNoHttpHandle;
}

HttpHandle CurlHttpTransport::Connect(HttpHandle session, std::u16string_view hostName,
                                      std::uint16_t port) {
  const Session* owner = handles_->Find<Session>(session);
  if (!owner || hostName.empty()) return kNoHttpHandle;
  return handles_->Add(Connection{*owner, HostForUrl(hostName), port});
}

HttpHandle CurlHttpTransport::OpenRequest(HttpHandle connection, std::u16string_view verb,
                                          std::u16string_view objectName, std::uint32_t flags) {
  const Connection* owner = handles_->Find<Connection>(connection);
  if (!owner || (flags & ~kRequestFlagSecure) != 0) return kNoHttpHandle;
  const bool secure = (flags & kRequestFlagSecure) != 0;
  const std::uint16_t port = owner->port != 0 ? owner->port : secure ? 443 : 80;
  TransferSettings settings;
  settings.url = (secure ? "https://" : "http://") + owner->host + ":" + std::to_string(port) +
                 EscapedObjectName(objectName);
  settings.verb = verb.empty() ? "GET" : Utf8FromUtf16(verb);
  if (!owner->session.proxyList.empty())
    settings.proxy = ProxyFor(owner->session.proxyList, secure);
  settings.trustedAuthoritiesPem = options_.trustedAuthoritiesPem;
  settings.totalMs = options_.totalLimitMs;
  settings.largestBody = options_.largestBody;
  return handles_->Add(Request{std::move(settings), nullptr});
}

bool CurlHttpTransport::SetTimeouts(HttpHandle request, int resolveMs, int connectMs, int sendMs,
                                    int receiveMs) {
  Request* target = handles_->Find<Request>(request);
  if (!target) return false;
  TransferSettings& settings = target->settings;
  settings.resolveMs = resolveMs;
  settings.connectMs = connectMs;
  settings.sendMs = sendMs;
  settings.receiveMs = receiveMs;
  return true;
}

bool CurlHttpTransport::SetCredentials(HttpHandle request, std::uint32_t target,
                                       std::uint32_t scheme, std::u16string_view userName,
                                       std::u16string_view password) {
  Request* owner = handles_->Find<Request>(request);
  if (!owner || scheme != kAuthSchemeBasic) return false;
  auto credentials =
      std::make_pair(Cp936FromUtf16Replacing(userName), Cp936FromUtf16Replacing(password));
  if (target == kAuthTargetServer) {
    owner->settings.serverCredentials = std::move(credentials);
  } else if (target == kAuthTargetProxy) {
    owner->settings.proxyCredentials = std::move(credentials);
  } else {
    return false;
  }
  return true;
}

bool CurlHttpTransport::SetOption(HttpHandle request, std::uint32_t option, std::uint32_t value) {
  Request* owner = handles_->Find<Request>(request);
  if (!owner) return false;
  if (option == kOptionDisableFeature && value != 0 &&
      (value & ~(kDisableCookies | kDisableRedirects)) == 0) {
    if (value & kDisableCookies) owner->settings.keepCookies = false;
    if (value & kDisableRedirects) owner->settings.followRedirects = false;
    return true;
  }
  // Revocation lists are not consulted over this TLS set-up; certificates and host
  // names are checked all the same.
  return option == kOptionEnableFeature && value == kEnableSslRevocation;
}

bool CurlHttpTransport::AddRequestHeaders(HttpHandle request, std::u16string_view headers,
                                          std::uint32_t modifiers) {
  Request* owner = handles_->Find<Request>(request);
  if (!owner || owner->transfer) return false;
  const std::string text = Cp936FromUtf16Replacing(headers);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find("\r\n", at), text.size());
    if (end > at) {
      std::optional<std::string> line = CurlHeaderLine(std::string_view(text).substr(at, end - at));
      if (!line) return false;
      lines.push_back(std::move(*line));
    }
    at = end + 2;
  }
  std::vector<std::string>& current = owner->settings.headers;
  for (std::string& line : lines) {
    const auto same = std::ranges::find_if(current, [&](const std::string& old) {
      return EqualsIgnoringAsciiCase(NameOf(old), NameOf(line));
    });
    if (same != current.end() && (modifiers & kAddHeadersFlagReplace)) {
      *same = std::move(line);
    } else if (same == current.end() || !(modifiers & kAddHeadersFlagAdd)) {
      current.push_back(std::move(line));
    }
  }
  return true;
}

bool CurlHttpTransport::SendRequest(HttpHandle request, std::string_view body,
                                    std::uint32_t totalLength) {
  Request* owner = handles_->Find<Request>(request);
  if (!owner || owner->transfer || totalLength != body.size()) return false;
  owner->settings.body = body;
  owner->transfer = std::make_unique<CurlTransfer>(owner->settings);
  return owner->transfer->Send();
}

bool CurlHttpTransport::ReceiveResponse(HttpHandle request) {
  Request* owner = handles_->Find<Request>(request);
  return owner && owner->transfer && owner->transfer->Receive();
}

bool CurlHttpTransport::QueryDataAvailable(HttpHandle request, std::uint32_t& available) {
  Request* owner = handles_->Find<Request>(request);
  return owner && owner->transfer && owner->transfer->Available(available);
}

bool CurlHttpTransport::ReadData(HttpHandle request, std::span<char> buffer, std::uint32_t& read) {
  Request* owner = handles_->Find<Request>(request);
  return owner && owner->transfer && owner->transfer->Read(buffer, read);
}

bool CurlHttpTransport::QueryHeaders(HttpHandle request, std::uint32_t infoLevel,
                                     std::span<char> buffer, std::uint32_t& length) {
  Request* owner = handles_->Find<Request>(request);
  if (!owner || !owner->transfer || !owner->transfer->FinalHeaders() ||
      owner->transfer->PastBound() || infoLevel != kQueryRawHeadersCrlf) {
    return false;
  }
  std::u16string units = Utf16FromCp936Replacing(*owner->transfer->FinalHeaders());
  units.push_back(u'\0');
  const std::size_t needed = units.size() * 2;
  if (buffer.size() < needed) {
    length = static_cast<std::uint32_t>(needed);
    return false;
  }
  PutUtf16LittleEndian(units, buffer);
  length = static_cast<std::uint32_t>(needed - 2);
  return true;
}

bool CurlHttpTransport::CloseHandle(HttpHandle handle) {
  return handles_->objects.erase(handle) == 1;
}

}  // namespace veltrano::platform
