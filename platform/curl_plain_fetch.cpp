#include "platform/curl_plain_fetch.h"

#include <optional>
#include <string>

#include "platform/body_pieces.h"
#include "platform/curl_library.h"
#include "platform/curl_transfer.h"
#include "platform/stored_text.h"

namespace veltrano::platform {
namespace {

// The address as libcurl takes it, or nothing when it names no host. Spaces and
// characters beyond ASCII are escaped; the fragment is dropped.
std::optional<std::string> FetchableUrl(TextView address) {
  CURLU* url = Curl()->url();
  if (url == nullptr) return std::nullopt;
  std::optional<std::string> result;
  char* host = nullptr;
  char* full = nullptr;
  if (Curl()->url_set(url, CURLUPART_URL, Utf8FromStored(address).c_str(), CURLU_URLENCODE) ==
          CURLUE_OK &&
      Curl()->url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK && host[0] != '\0' &&
      Curl()->url_set(url, CURLUPART_FRAGMENT, nullptr, 0) == CURLUE_OK &&
      Curl()->url_get(url, CURLUPART_URL, &full, 0) == CURLUE_OK) {
    result = full;
  }
  Curl()->free(host);
  Curl()->free(full);
  Curl()->url_cleanup(url);
  return result;
}

}  // namespace

struct CurlPlainFetch::Session {
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  explicit Session(CURLSH* share) : share(share) {}
  ~Session() { Curl()->share_cleanup(share); }

  CURLSH* const share;
};

CurlPlainFetch::CurlPlainFetch(PlainFetchOptions options) : options_(std::move(options)) {}

CurlPlainFetch::~CurlPlainFetch() = default;

Bytes CurlPlainFetch::FetchUrlBytes(TextView address) {
  if (address.empty() || Curl() == nullptr) return {};
  std::optional<std::string> url = FetchableUrl(address);
  if (!url) return {};
  if (!session_) {
    CURLSH* const share = Curl()->share_init();
    if (share == nullptr) return {};
    Curl()->share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    Curl()->share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    session_ = std::make_unique<Session>(share);
  }

  TransferSettings settings;
  settings.url = std::move(*url);
  settings.verb = "GET";
  settings.headers = {"User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)",
                      "Accept: */*"};
  settings.keepCookies = false;
  settings.resolveMs = settings.connectMs = settings.sendMs = settings.receiveMs =
      options_.phaseLimitMs;
  settings.totalMs = options_.totalLimitMs;
  settings.largestBody = options_.largestBody;
  settings.trustedAuthoritiesPem = options_.trustedAuthoritiesPem;
  settings.httpVersion = CURL_HTTP_VERSION_1_0;
  settings.share = session_->share;
  CurlTransfer transfer(std::move(settings));
  if (!transfer.Send() || !transfer.Receive()) return {};

  std::string body;
  ReadBodyPieces(
      body, [&](std::uint32_t& count) { return transfer.Available(count); },
      [&](std::span<char> room, std::uint32_t& got) { return transfer.Read(room, got); });
  if (transfer.PastBound()) return {};
  return Bytes(std::move(body));
}

}  // namespace veltrano::platform
