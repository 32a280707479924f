#pragma once

// One HTTP exchange over libcurl, driven step by step from the calling thread: send
// the request, wait for the headers of the final response, then take the body as it
// arrives. Nothing runs between the steps, so the caller decides when to block.

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace veltrano::platform {

struct TransferSettings {
  std::string url;  // scheme://host:port/object
  std::string verb;
  std::string body;
  std::string proxy;  // "http://host:port"; empty: a direct connection
  std::optional<std::pair<std::string, std::string>> serverCredentials;  // Basic
  std::optional<std::pair<std::string, std::string>> proxyCredentials;   // Basic
  std::vector<std::string> headers;                                      // "Name: value"
  bool keepCookies = true;  // between the hops of redirects
  bool followRedirects = true;
  int resolveMs = 0;  // 0 or less: no limit
  int connectMs = 60000;
  int sendMs = 30000;
  int receiveMs = 30000;  // the longest silence of the server once the request is sent
  int totalMs = 0;  // the whole exchange from Send on, redirects included; 0 or less: no limit
  std::size_t largestBody = 0;               // of the final response; 0: no bound
  std::string trustedAuthoritiesPem;         // empty: the system's authorities
  long httpVersion = CURL_HTTP_VERSION_1_1;  // the raw header block needs a reason phrase
  CURLSH* share = nullptr;                   // connections and names shared between transfers
};

class CurlTransfer final {
 public:
  explicit CurlTransfer(TransferSettings settings);
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;
  ~CurlTransfer();

  // Connects and sends the request; false when that failed.
  bool Send();
  // Waits for the complete headers of the final response.
  bool Receive();
  // The body bytes to read: once some have arrived, as many as the server announced
  // are still to come (up to a bound), or else those that arrived. A transfer that
  // broke off after its headers is announced as one byte, so that the next Read
  // reports the failure.
  bool Available(std::uint32_t& available);
  // Fills the buffer, waiting for the bytes still to come, unless the body ends first.
  bool Read(std::span<char> buffer, std::uint32_t& read);
  // The header block of the final response, once Receive has succeeded: the status
  // line and the header lines, each ended by CR LF, and an empty line.
  const std::optional<std::string>& FinalHeaders() const { return finalHeaders_; }
  // The exchange ran out of its whole time, or its body went past its bound, and was ended.
  bool PastBound() const { return pastBound_; }

 private:
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static int OnDebug(CURL*, curl_infotype type, char* data, std::size_t size, void* self);
  static int OnProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t,
                        curl_off_t uploaded);

  bool Configure();
  // False when the transfer is to stop at the end of these headers.
  bool TakeHeaderLine(std::string_view line);
  // Following the location from the current address would leave https for http.
  bool LeavesHttps(std::string_view location) const;
  // Connected, and the request's headers are on their way.
  bool RequestStarted() const;
  bool RequestSent() const;
  std::size_t Pending() const { return body_.size() - bodyRead_; }
  // The bytes the server announced and the reader has not had yet, up to a bound; 0
  // when it announced no length.
  std::size_t AnnouncedRest() const;
  // How much of the body waits unread before the transfer pauses. A body of announced
  // length goes to a reader who takes the rest in one piece: of it, only what shows
  // that the body flows waits.
  std::size_t HoldBack() const;
  // Lets a transfer paused for a full buffer go on once the buffer has been read.
  void ResumeWhenRead();
  // Drives the transfer until `reached` holds or it ends. Once the request is under
  // way, a silence of `stallLimitMs` (0 or less: no limit) ends it as a failure, and
  // so does the deadline at any time.
  void DriveUntil(const std::function<bool()>& reached, int stallLimitMs);
  void Finish(CURLcode result);

  TransferSettings settings_;
  CURL* easy_ = nullptr;
  CURLM* multi_ = nullptr;
  curl_slist* headerList_ = nullptr;
  bool added_ = false;
  bool finished_ = false;
  CURLcode result_ = CURLE_OK;
  bool requestStarted_ = false;
  std::chrono::steady_clock::time_point lastActivity_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  bool pastBound_ = false;
  curl_off_t uploaded_ = 0;

  std::string headerBlock_;              // of the latest response
  std::optional<std::string> location_;  // its first Location value
  bool tunnelling_ = false;              // the request sent last asked a proxy for a tunnel
  // The final response ends with its headers: a proxy's refusal of a tunnel, or a
  // redirect from https to http, whose body libcurl does not pass on.
  bool headersOnly_ = false;
  std::optional<std::string> finalHeaders_;
  // The body bytes received and not yet read. The transfer pauses while they fill the
  // buffer, so a large body streams through it instead of piling up in memory.
  std::string body_;
  std::size_t bodyRead_ = 0;
  bool paused_ = false;
  // While a Read waits: the part of the reader's buffer still to fill, which the body
  // goes into without a stop in body_.
  std::span<char> room_;
  std::uint64_t delivered_ = 0;  // body bytes handed to the reader
  std::uint64_t received_ = 0;   // body bytes taken from libcurl
};

}  // namespace veltrano::platform
