#include "platform/curl_transfer.h"

#include <algorithm>
#include <cstring>

#include "platform/curl_library.h"
#include "text/ascii_case.h"

namespace veltrano::platform {
namespace {

using Clock = std::chrono::steady_clock;

// How long one wait for the sockets lasts at most, so that silences are noticed.
constexpr int kPollMs = 50;
// How much of a body of unknown length waits to be read before the transfer pauses.
constexpr std::size_t kBodyBufferSize = 1024 * 1024;
// The most room offered for a body at once: a server may announce more than it sends.
constexpr std::size_t kLargestOffer = 16 * 1024 * 1024;
// Like the Windows service, a redirect chain ends after ten hops.
constexpr long kMaxRedirects = 10;

long StatusCodeOf(std::string_view statusLine) {
  const std::size_t blank = statusLine.find(' ');
  if (blank == std::string_view::npos) return 0;
  long code = 0;
  for (std::size_t i = blank + 1; i < statusLine.size() && i < blank + 4; ++i) {
    if (statusLine[i] < '0' || statusLine[i] > '9') return 0;
    code = code * 10 + (statusLine[i] - '0');
  }
  return code;
}

bool HasHeader(const std::vector<std::string>& headers, std::string_view name) {
  return std::ranges::any_of(
      headers, [&](const std::string& line) { return StartsWithIgnoringAsciiCase(line, name); });
}

curl_slist* HeaderList(const std::vector<std::string>& headers) {
  curl_slist* list = nullptr;
  for (const std::string& header : headers) list = Curl()->slist_append(list, header.c_str());
  // libcurl would ask large bodies to wait for "100 Continue"; send them at once.
  if (!HasHeader(headers, "Expect:")) list = Curl()->slist_append(list, "Expect:");
  return list;
}

// Sets the options of one transfer; once one is refused, the rest are left.
class EasyOptions final {
 public:
  explicit EasyOptions(CURL* easy) : easy_(easy) {}
  template <typename Value>
  void Set(CURLoption option, Value value) {
    allTaken_ = allTaken_ && Curl()->easy_setopt(easy_, option, value) == CURLE_OK;
  }
  bool AllTaken() const { return allTaken_; }

 private:
  CURL* easy_;
  bool allTaken_ = true;
};

// The address, the protocols and redirects, the connections, and the cookies.
void SetFetching(EasyOptions& options, const TransferSettings& settings) {
  options.Set(CURLOPT_URL, settings.url.c_str());
  options.Set(CURLOPT_PROTOCOLS_STR, "http,https");
  options.Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  options.Set(CURLOPT_HTTP_VERSION, settings.httpVersion);
  if (settings.share) options.Set(CURLOPT_SHARE, settings.share);
  options.Set(CURLOPT_NOSIGNAL, 1L);
  options.Set(CURLOPT_BUFFERSIZE, 256L * 1024);
  options.Set(CURLOPT_FOLLOWLOCATION, settings.followRedirects ? 1L : 0L);
  options.Set(CURLOPT_MAXREDIRS, kMaxRedirects);
  // Cookies in memory, this transfer only.
  if (settings.keepCookies) options.Set(CURLOPT_COOKIEFILE, "");
  // The body is handed over exactly as the server sent it.
  options.Set(CURLOPT_HTTP_CONTENT_DECODING, 0L);
}

void SetProxy(EasyOptions& options, const TransferSettings& settings) {
  // An empty proxy turns off the proxy variables of the environment too.
  options.Set(CURLOPT_PROXY, settings.proxy.c_str());
  options.Set(CURLOPT_NOPROXY, "");
  if (settings.proxyCredentials) {
    options.Set(CURLOPT_PROXYUSERNAME, settings.proxyCredentials->first.c_str());
    options.Set(CURLOPT_PROXYPASSWORD, settings.proxyCredentials->second.c_str());
    options.Set(CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
  }
}

void SetServerCredentials(EasyOptions& options, const TransferSettings& settings) {
  if (!settings.serverCredentials) return;
  options.Set(CURLOPT_USERNAME, settings.serverCredentials->first.c_str());
  options.Set(CURLOPT_PASSWORD, settings.serverCredentials->second.c_str());
  options.Set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
}

void SetBounds(EasyOptions& options, const TransferSettings& settings) {
  // A body announced past the bound is refused before it comes; OnBody ends one that is not.
  if (settings.largestBody > 0)
    options.Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.largestBody));
  const long connectMs =
      settings.connectMs > 0 ? settings.connectMs + std::max(settings.resolveMs, 0) : 0;
  options.Set(CURLOPT_CONNECTTIMEOUT_MS, connectMs);
}

void SetAuthorities(EasyOptions& options, const TransferSettings& settings) {
  if (!settings.trustedAuthoritiesPem.empty()) {
    // libcurl copies the blob and never writes to it.
    curl_blob authorities{const_cast<char*>(settings.trustedAuthoritiesPem.data()),
                          settings.trustedAuthoritiesPem.size(), CURL_BLOB_COPY};
    options.Set(CURLOPT_CAINFO_BLOB, &authorities);
    // The blob takes the place of the system's bundle file only; its folder of
    // certificates would still be searched for an issuer the blob lacks.
    options.Set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  } else {
#ifdef _WIN32
    // Windows keeps its authorities in the system's certificate store, not in a file.
    options.Set(CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
#endif
  }
}

// The verb, the header lines and the body.
void SetRequest(EasyOptions& options, const TransferSettings& settings, curl_slist* headers) {
  options.Set(CURLOPT_HTTPHEADER, headers);
  const auto setBody = [&] {
    options.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(settings.body.size()));
    options.Set(CURLOPT_POSTFIELDS, settings.body.data());
  };
  if (settings.verb == "HEAD") {
    options.Set(CURLOPT_NOBODY, 1L);
  } else if (settings.verb == "POST") {
    options.Set(CURLOPT_POST, 1L);  // a POST redirected by 301 to 303 goes on as a GET
    setBody();
  } else if (settings.verb == "GET" && settings.body.empty()) {
    options.Set(CURLOPT_HTTPGET, 1L);
  } else {
    options.Set(CURLOPT_CUSTOMREQUEST, settings.verb.c_str());
    setBody();
  }
}

}  // namespace

CurlTransfer::CurlTransfer(TransferSettings settings) : settings_(std::move(settings)) {}

CurlTransfer::~CurlTransfer() {
  if (Curl() == nullptr) return;  // without libcurl nothing was made
  if (added_) Curl()->multi_remove_handle(multi_, easy_);
  if (easy_) Curl()->easy_cleanup(easy_);
  if (multi_) Curl()->multi_cleanup(multi_);
  Curl()->slist_free_all(headerList_);
}

bool CurlTransfer::Configure() {
  if (Curl() == nullptr) return false;
  easy_ = Curl()->easy_init();
  multi_ = Curl()->multi_init();
  if (!easy_ || !multi_) return false;
  headerList_ = HeaderList(settings_.headers);

  EasyOptions options(easy_);
  SetFetching(options, settings_);
  SetProxy(options, settings_);
  SetServerCredentials(options, settings_);
  SetBounds(options, settings_);
  SetAuthorities(options, settings_);
  SetRequest(options, settings_, headerList_);

  options.Set(CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
  options.Set(CURLOPT_HEADERDATA, this);
  options.Set(CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
  options.Set(CURLOPT_WRITEDATA, this);
  options.Set(CURLOPT_XFERINFOFUNCTION, &CurlTransfer::OnProgress);
  options.Set(CURLOPT_XFERINFODATA, this);
  options.Set(CURLOPT_NOPROGRESS, 0L);
  if (!settings_.proxy.empty()) {
    // The proxy's answers to CONNECT reach OnHeader like any response; what tells them
    // apart is the request that went out last, which only the debug stream shows.
    options.Set(CURLOPT_DEBUGFUNCTION, &CurlTransfer::OnDebug);
    options.Set(CURLOPT_DEBUGDATA, this);
    options.Set(CURLOPT_VERBOSE, 1L);
  }
  return options.AllTaken();
}

bool CurlTransfer::Send() {
  if (easy_ || !Configure() || Curl()->multi_add_handle(multi_, easy_) != CURLM_OK) return false;
  added_ = true;
  lastActivity_ = Clock::now();
  if (settings_.totalMs > 0)
    deadline_ = lastActivity_ + std::chrono::milliseconds(settings_.totalMs);
  DriveUntil([this] { return RequestSent(); }, settings_.sendMs);
  return RequestSent() || (finished_ && result_ == CURLE_OK);
}

bool CurlTransfer::Receive() {
  if (!easy_) return false;  // never sent
  DriveUntil([this] { return finalHeaders_.has_value(); }, settings_.receiveMs);
  return finalHeaders_.has_value();
}

bool CurlTransfer::Available(std::uint32_t& available) {
  if (!finalHeaders_) return false;
  DriveUntil([this] { return Pending() > 0; }, settings_.receiveMs);
  const bool brokeOff = finished_ && result_ != CURLE_OK;
  // Once the body flows, the rest that the server announced is offered at once, so that
  // the caller sets its room aside in one piece and the bytes go straight into it.
  const std::size_t offered = Pending() > 0 ? std::max(Pending(), AnnouncedRest()) : 0;
  available = static_cast<std::uint32_t>(std::min<std::size_t>(offered, UINT32_MAX));
  if (available == 0 && brokeOff) available = 1;
  return true;
}

bool CurlTransfer::Read(std::span<char> buffer, std::uint32_t& read) {
  if (!finalHeaders_) return false;
  const std::size_t waiting = std::min(Pending(), buffer.size());
  std::memcpy(buffer.data(), body_.data() + bodyRead_, waiting);
  bodyRead_ += waiting;
  // The room is set before resuming: libcurl may hand over the bytes it held back at once.
  room_ = buffer.subspan(waiting);
  ResumeWhenRead();
  if (!room_.empty() && !finished_) {
    DriveUntil([this] { return room_.empty(); }, settings_.receiveMs);
  }
  const std::size_t count = buffer.size() - room_.size();
  room_ = {};
  if (count == 0 && finished_ && result_ != CURLE_OK) return false;
  delivered_ += count;
  read = static_cast<std::uint32_t>(count);
  return true;
}

std::size_t CurlTransfer::HoldBack() const {
  return AnnouncedRest() > Pending() ? 1 : kBodyBufferSize;
}

std::size_t CurlTransfer::AnnouncedRest() const {
  curl_off_t length = -1;
  if (Curl()->easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK ||
      length < 0 || static_cast<std::uint64_t>(length) <= delivered_) {
    return 0;
  }
  return static_cast<std::size_t>(
      std::min<std::uint64_t>(static_cast<std::uint64_t>(length) - delivered_, kLargestOffer));
}

void CurlTransfer::ResumeWhenRead() {
  if (!paused_ || Pending() > 0) return;
  paused_ = false;
  lastActivity_ = Clock::now();
  if (Curl()->easy_pause(easy_, CURLPAUSE_CONT) != CURLE_OK) Finish(CURLE_WRITE_ERROR);
}

void CurlTransfer::DriveUntil(const std::function<bool()>& reached, int stallLimitMs) {
  while (!finished_ && !reached()) {
    int running = 0;
    if (Curl()->multi_perform(multi_, &running) != CURLM_OK) return Finish(CURLE_FAILED_INIT);
    int queued = 0;
    while (CURLMsg* message = Curl()->multi_info_read(multi_, &queued)) {
      if (message->msg == CURLMSG_DONE) Finish(message->data.result);
    }
    const Clock::time_point now = Clock::now();
    if (!requestStarted_ && RequestStarted()) {
      requestStarted_ = true;
      lastActivity_ = now;
    }
    // Past the deadline the exchange ends even while the bytes keep coming.
    if (!finished_ && deadline_ && now >= *deadline_) {
      pastBound_ = true;
      return Finish(CURLE_OPERATION_TIMEDOUT);
    }
    if (finished_ || reached()) return;
    if (stallLimitMs > 0 && requestStarted_ &&
        now - lastActivity_ >= std::chrono::milliseconds(stallLimitMs)) {
      return Finish(CURLE_OPERATION_TIMEDOUT);
    }
    Curl()->multi_poll(multi_, nullptr, 0, kPollMs, nullptr);
  }
}

void CurlTransfer::Finish(CURLcode result) {
  finished_ = true;
  if (result == CURLE_FILESIZE_EXCEEDED) pastBound_ = true;
  // libcurl ends a refused tunnel, and a transfer stopped after the headers, as a
  // failure; here the response ends with its headers.
  result_ = headersOnly_ ? CURLE_OK : result;
  if (added_) Curl()->multi_remove_handle(multi_, easy_);
  added_ = false;
}

bool CurlTransfer::RequestStarted() const {
  long requestBytes = 0;
  return Curl()->easy_getinfo(easy_, CURLINFO_REQUEST_SIZE, &requestBytes) == CURLE_OK &&
         requestBytes > 0;
}

bool CurlTransfer::RequestSent() const {
  const bool bodySent =
      uploaded_ >= static_cast<curl_off_t>(settings_.body.size()) || settings_.verb == "HEAD";
  return (requestStarted_ && bodySent) || !headerBlock_.empty();
}

bool CurlTransfer::TakeHeaderLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (finalHeaders_) return true;  // trailers after a chunked body
  if (line.starts_with("HTTP/")) {
    headerBlock_.clear();
    location_.reset();
  }
  headerBlock_.append(line).append("\r\n");
  // libcurl follows the first Location of a redirect.
  if (!location_ && StartsWithIgnoringAsciiCase(line, "Location:")) {
    const std::size_t value = line.find_first_not_of(" \t", 9);
    location_ = value == std::string_view::npos ? "" : line.substr(value);
  }
  if (!line.empty()) return true;

  const long status = StatusCodeOf(headerBlock_.substr(0, headerBlock_.find('\r')));
  const bool interim = status >= 100 && status < 200;
  if (tunnelling_) {
    // The proxy's answer to CONNECT: one that opens the tunnel is no response of ours,
    // one that refuses it is the response.
    if (status >= 300 || status < 100) {
      finalHeaders_ = headerBlock_;
      headersOnly_ = true;
    }
    return true;
  }
  const bool redirect = settings_.followRedirects && status >= 300 && status < 400 && location_;
  if (redirect && !LeavesHttps(*location_)) return true;  // libcurl follows it
  if (interim) return true;
  finalHeaders_ = headerBlock_;
  // From https to http the redirect itself is the response: libcurl, which would follow
  // it, is stopped here.
  headersOnly_ = redirect;
  return !redirect;
}

bool CurlTransfer::LeavesHttps(std::string_view location) const {
  char* current = nullptr;
  return Curl()->easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &current) == CURLE_OK &&
         current != nullptr && StartsWithIgnoringAsciiCase(current, "https:") &&
         StartsWithIgnoringAsciiCase(location, "http:");
}

std::size_t CurlTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<CurlTransfer*>(self);
  transfer.lastActivity_ = Clock::now();
  return transfer.TakeHeaderLine(std::string_view(data, size * count)) ? size * count : 0;
}

std::size_t CurlTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<CurlTransfer*>(self);
  transfer.lastActivity_ = Clock::now();
  std::string_view bytes(data, size * count);
  const std::size_t largest = transfer.settings_.largestBody;
  // received_ never passes the bound, so the room left cannot wrap round.
  if (largest > 0 && bytes.size() > largest - transfer.received_) {
    transfer.pastBound_ = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  if (!transfer.room_.empty()) {
    const std::size_t taken = std::min(bytes.size(), transfer.room_.size());
    std::memcpy(transfer.room_.data(), bytes.data(), taken);
    transfer.room_ = transfer.room_.subspan(taken);
    bytes.remove_prefix(taken);
  } else if (transfer.Pending() >= transfer.HoldBack()) {
    transfer.paused_ = true;
    return CURL_WRITEFUNC_PAUSE;  // libcurl hands these bytes over again on resuming
  }
  if (transfer.Pending() == 0) {
    transfer.body_.clear();
    transfer.bodyRead_ = 0;
  }
  transfer.body_.append(bytes);
  transfer.received_ += size * count;
  return size * count;
}

int CurlTransfer::OnDebug(CURL*, curl_infotype type, char* data, std::size_t size, void* self) {
  if (type == CURLINFO_HEADER_OUT) {
    static_cast<CurlTransfer*>(self)->tunnelling_ =
        std::string_view(data, size).starts_with("CONNECT ");
  }
  return 0;
}

int CurlTransfer::OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
  auto& transfer = *static_cast<CurlTransfer*>(self);
  if (uploaded != transfer.uploaded_) {
    transfer.uploaded_ = uploaded;
    transfer.lastActivity_ = Clock::now();
  }
  return 0;
}

}  // namespace veltrano::platform
