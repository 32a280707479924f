// The header stage and the cookie merge on hostile input: the input's zero bytes cut
// it into a raw header block, the caller's cookie text and the caller's
// response-cookie text.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "web/cookies.h"
#include "web/response_headers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using veltrano::Text;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<Text> parts;
  while (parts.size() < 3) {
    const std::size_t zero = input.find('\0');
    parts.push_back(Text::Raw(std::string(input.substr(0, zero))));
    input.remove_prefix(zero == std::string_view::npos ? input.size() : zero + 1);
  }
  Text status, headers, location;
  Text& cookies = parts[1];
  Text& responseCookies = parts[2];
  veltrano::ReadResponseHeaders(parts[0], {status, headers, responseCookies, location, &cookies},
                                [] {});
  veltrano::MergeCookies(responseCookies, cookies);
  veltrano::MergeCookies(cookies, cookies);
  return 0;
}
