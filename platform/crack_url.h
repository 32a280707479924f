#pragma once

#include <string_view>

#include "platform/http_transport.h"

namespace veltrano::platform {

// Splits an "http" or "https" URL (scheme in any letter case) into its parts. A user
// name and password before "@" are skipped. False for another scheme, a missing "//",
// an empty host or a port that is not a number from 1 to 65535.
bool CrackHttpUrl(std::u16string_view url, UrlParts& parts);

}  // namespace veltrano::platform
