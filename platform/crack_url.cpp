#include "platform/crack_url.h"

#include <algorithm>

#include "text/ascii_case.h"

namespace veltrano::platform {
namespace {

int SchemeOf(std::u16string_view name) {
  if (EqualsIgnoringAsciiCase(name, u"http")) return kSchemeHttp;
  if (EqualsIgnoringAsciiCase(name, u"https")) return kSchemeHttps;
  return 0;
}

// A decimal port from 1 to 65535; 0 when the text is not one.
std::uint16_t PortOf(std::u16string_view digits) {
  if (digits.empty() || digits.size() > 5) return 0;
  unsigned value = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c - u'0');
  }
  return value <= 65535 ? static_cast<std::uint16_t>(value) : 0;
}

}  // namespace

bool CrackHttpUrl(std::u16string_view url, UrlParts& parts) {
  const std::size_t colon = url.find(u':');
  if (colon == std::u16string_view::npos) return false;
  const int scheme = SchemeOf(url.substr(0, colon));
  if (scheme == 0 || url.substr(colon + 1, 2) != u"//") return false;

  const std::u16string_view rest = url.substr(colon + 3);
  const std::size_t authorityEnd = std::min(rest.find_first_of(u"/?#"), rest.size());
  std::u16string_view authority = rest.substr(0, authorityEnd);
  if (const std::size_t at = authority.rfind(u'@'); at != std::u16string_view::npos) {
    authority.remove_prefix(at + 1);
  }

  std::size_t hostEnd = authority.starts_with(u'[') ? authority.find(u']') : authority.find(u':');
  if (authority.starts_with(u'[')) {
    if (hostEnd == std::u16string_view::npos) return false;
    ++hostEnd;  // the bracket belongs to the host
  }
  hostEnd = std::min(hostEnd, authority.size());
  const std::u16string_view host = authority.substr(0, hostEnd);
  if (host.empty()) return false;

  std::uint16_t port = scheme == kSchemeHttps ? 443 : 80;
  const std::u16string_view afterHost = authority.substr(hostEnd);
  if (!afterHost.empty()) {
    if (afterHost[0] != u':') return false;
    if (afterHost.size() > 1 && (port = PortOf(afterHost.substr(1))) == 0) return false;
  }

  const std::u16string_view pathAndExtra = rest.substr(authorityEnd);
  const std::size_t pathEnd = std::min(pathAndExtra.find_first_of(u"?#"), pathAndExtra.size());
  parts.scheme = scheme;
  parts.hostName = host;
  parts.port = port;
  parts.urlPath = pathAndExtra.substr(0, pathEnd);
  parts.extraInfo = pathAndExtra.substr(pathEnd);
  return true;
}

}  // namespace veltrano::platform
