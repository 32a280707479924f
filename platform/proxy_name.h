#pragma once

#include <string>
#include <string_view>

namespace veltrano::platform {

// The proxy that a named-proxy list assigns to a request, as libcurl takes it
// ("http://host:port"), or empty for a direct connection. The list holds entries
// separated by ";" or blanks, each "[scheme=][http://]host[:port]"; an entry with a
// scheme serves only requests of that scheme, and one without serves every request
// that no entry names the scheme of. A proxy without a port listens on port 80.
std::string ProxyFor(std::string_view proxyList, bool secure);

}  // namespace veltrano::platform
