#include "platform/proxy_name.h"

#include <optional>

namespace veltrano::platform {
namespace {

std::string WithSchemeAndPort(std::string_view server) {
  std::string proxy(server.find("://") == std::string_view::npos ? "http://" : "");
  proxy.append(server);
  const std::size_t hostStart = proxy.find("://") + 3;
  const std::size_t bracket = proxy.rfind(']');
  const std::size_t portColon = proxy.find(':', bracket == std::string::npos ? hostStart : bracket);
  if (portColon == std::string::npos) proxy.append(":80");
  return proxy;
}

}  // namespace

std::string ProxyFor(std::string_view proxyList, bool secure) {
  const std::string_view scheme = secure ? "https" : "http";
  std::optional<std::string_view> forScheme;
  std::optional<std::string_view> forAll;
  std::size_t at = 0;
  while (at < proxyList.size()) {
    const std::size_t end = std::min(proxyList.find_first_of("; \t", at), proxyList.size());
    const std::string_view entry = proxyList.substr(at, end - at);
    at = end + 1;
    if (entry.empty()) continue;
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) {
      if (!forAll) forAll = entry;
    } else if (entry.substr(0, equals) == scheme && !forScheme) {
      forScheme = entry.substr(equals + 1);
    }
  }
  const std::optional<std::string_view> server = forScheme ? forScheme : forAll;
  return server && !server->empty() ? WithSchemeAndPort(*server) : std::string();
}

}  // namespace veltrano::platform
