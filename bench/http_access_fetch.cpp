// HttpAccess in a process of its own, for http_fetch_bench: one GET of an address, as
// the program asks for an item page ("text"), or with the raw body as well ("raw").
//   http_access_fetch URL SIZE text|raw [CA-FILE]
// Exits 0 when the status is "200 OK" and the text (and raw body) hold SIZE bytes.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/curl_http_transport.h"
#include "web/http_access.h"

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::size_t size = std::strtoull(argv[2], nullptr, 10);
  const bool raw = std::string(argv[3]) == "raw";
  veltrano::platform::CurlTransportOptions options;
  if (argc > 4) {
    std::ostringstream authorities;
    authorities << std::ifstream(argv[4]).rdbuf();
    options.trustedAuthoritiesPem = authorities.str();
  }
  veltrano::platform::CurlHttpTransport transport(std::move(options));
  veltrano::Text status;
  veltrano::Bytes body;
  veltrano::HttpAccessArguments arguments;
  arguments.url = veltrano::Text::Raw(argv[1]);
  arguments.statusText = &status;
  if (raw) arguments.responseBody = &body;
  const veltrano::Text text = veltrano::HttpAccess(arguments, transport, [] {});
  const bool ok =
      status == veltrano::Text("200 OK") && text.size() == size && (!raw || body.size() == size);
  return ok ? 0 : 1;
}
