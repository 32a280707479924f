#include "web/http_access.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "platform/body_pieces.h"
#include "web/http_failures.h"
#include "web/regex_object.h"
#include "web/request_headers.h"
#include "web/response_decoding.h"
#include "web/response_headers.h"
#include "web/wide_text.h"

namespace veltrano {
namespace {

using platform::HttpHandle;
using platform::HttpTransport;
using platform::kNoHttpHandle;

constexpr int kDefaultTimeoutMs = 30000;

// A text as the transport takes it: converted as AnsiToWide converts, invalid byte
// sequences replaced, and cut at a zero byte in it.
std::u16string Utf16Replacing(TextView text) {
  return WideString(AnsiToWide(text));
}

Ascii VerbOf(int method) {
  switch (static_cast<HttpMethod>(method)) {
    case HttpMethod::Post:
      return "POST";
    case HttpMethod::Head:
      return "HEAD";
    case HttpMethod::Put:
      return "PUT";
    default:
      return "GET";
  }
}

int TimeoutMs(int seconds) {
  return seconds > 0 ? static_cast<int>(std::min<long long>(seconds * 1000LL, INT_MAX))
                     : kDefaultTimeoutMs;
}

// The handles of one call, closed request first when the call ends.
struct OpenHandles {
  explicit OpenHandles(HttpTransport& transport) : transport(transport) {}
  OpenHandles(const OpenHandles&) = delete;
  OpenHandles& operator=(const OpenHandles&) = delete;
  ~OpenHandles() {
    for (HttpHandle handle : {request, connection, session}) {
      if (handle != kNoHttpHandle) transport.CloseHandle(handle);
    }
  }

  HttpTransport& transport;
  HttpHandle session = kNoHttpHandle;
  HttpHandle connection = kNoHttpHandle;
  HttpHandle request = kNoHttpHandle;
};

// What goes to an output the caller left out.
struct UnusedOutputs {
  Text statusText;
  Text responseHeaders;
  Text responseCookies;
  Text location;
};

// The caller's outputs, or the unused ones in their place.
struct Outputs {
  Outputs(const HttpAccessArguments& arguments, UnusedOutputs& unused)
      : statusText(arguments.statusText ? *arguments.statusText : unused.statusText),
        responseHeaders(arguments.responseHeaders ? *arguments.responseHeaders
                                                  : unused.responseHeaders),
        responseCookies(arguments.responseCookies ? *arguments.responseCookies
                                                  : unused.responseCookies),
        location(arguments.location ? *arguments.location : unused.location),
        cookies(arguments.cookies) {}

  Text& statusText;
  Text& responseHeaders;
  Text& responseCookies;
  Text& location;
  Text* cookies;
};

struct Ending {
  Text result;
  bool dispatchEvents = true;
};

Ending Failed(HttpFailure failure, Outputs& outputs) {
  outputs.statusText = FailureText(failure);
  // Failures of the platform check and of the request's settings return at once.
  const bool quiet =
      failure == HttpFailure::NoPlatform || failure == HttpFailure::CredentialsRefused ||
      failure == HttpFailure::CookieOptionRefused || failure == HttpFailure::RedirectOptionRefused;
  return {Text(), !quiet};
}

// The body as the transport has it ready. A failed read ends it with the pieces read
// before.
Bytes ReadBody(HttpTransport& transport, HttpHandle request, Text& statusText) {
  std::string body;
  const bool whole = platform::ReadBodyPieces(
      body, [&](std::uint32_t& count) { return transport.QueryDataAvailable(request, count); },
      [&](std::span<char> room, std::uint32_t& got) {
        return transport.ReadData(request, room, got);
      });
  if (!whole) statusText = FailureText(HttpFailure::ReadFailed);
  return Bytes(std::move(body));
}

std::optional<Text> RawHeaderBlock(HttpTransport& transport, HttpHandle request) {
  std::uint32_t length = 0;
  transport.QueryHeaders(request, platform::kQueryRawHeadersCrlf, {},
                         length);  // learns the size only
  std::string buffer(length, '\0');
  if (!transport.QueryHeaders(request, platform::kQueryRawHeadersCrlf, buffer, length))
    return std::nullopt;
  return WideToAnsi(Bytes(std::move(buffer)));
}

// Opens the session, through the proxy if one is named, the connection to the address's
// host and the request for its object.
std::optional<HttpFailure> OpenRequest(const HttpAccessArguments& arguments, OpenHandles& handles) {
  HttpTransport& transport = handles.transport;
  if (!transport.CheckPlatform()) return HttpFailure::NoPlatform;

  platform::UrlParts url;
  if (!transport.CrackUrl(Utf16Replacing(arguments.url), 0, url)) return HttpFailure::BadUrl;
  const Text host = WideToAnsi(url.hostName);
  const bool secure = url.scheme == platform::kSchemeHttps;
  // Without a path the query is not sent either.
  const std::u16string objectName = url.urlPath.empty() ? u"/" : url.urlPath + url.extraInfo;

  const bool proxied = !arguments.proxy.empty();
  const Text proxyName = !proxied ? Text()
                         : secure ? arguments.proxy
                                  : Text("http=") + arguments.proxy;
  handles.session =
      transport.Open(proxied ? platform::kAccessTypeNamedProxy : platform::kAccessTypeNoProxy,
                     Utf16Replacing(proxyName), 0);
  if (handles.session == kNoHttpHandle) return HttpFailure::NoSession;

  handles.connection = transport.Connect(handles.session, Utf16Replacing(host), url.port);
  if (handles.connection == kNoHttpHandle) return HttpFailure::NoConnection;

  handles.request =
      transport.OpenRequest(handles.connection, Utf16Replacing(VerbOf(arguments.method)),
                            objectName, secure ? platform::kRequestFlagSecure : 0);
  if (handles.request == kNoHttpHandle) return HttpFailure::NoRequest;
  return std::nullopt;
}

// The request's timeouts, credentials, cookie handling and redirects.
std::optional<HttpFailure> SetRequestOptions(const HttpAccessArguments& arguments,
                                             HttpTransport& transport, HttpHandle request) {
  const int timeoutMs = TimeoutMs(arguments.timeoutSeconds);
  if (!transport.SetTimeouts(request, timeoutMs, timeoutMs, timeoutMs, timeoutMs)) {
    return HttpFailure::TimeoutsRefused;
  }
  const auto setCredentials = [&](std::uint32_t target, TextView userName, TextView password) {
    return userName.empty() || password.empty() ||
           transport.SetCredentials(request, target, platform::kAuthSchemeBasic,
                                    Utf16Replacing(userName), Utf16Replacing(password));
  };
  if (!setCredentials(platform::kAuthTargetServer, arguments.userName, arguments.password) ||
      !setCredentials(platform::kAuthTargetProxy, arguments.proxyUserName,
                      arguments.proxyPassword)) {
    return HttpFailure::CredentialsRefused;
  }
  // With a cookie text the transport keeps its own cookie handling; option 79 value 1
  // asks for certificate revocation checks, which is what the request has always sent.
  const bool cookieOptionSet = arguments.cookies
                                   ? transport.SetOption(request, platform::kOptionEnableFeature,
                                                         platform::kEnableSslRevocation)
                                   : transport.SetOption(request, platform::kOptionDisableFeature,
                                                         platform::kDisableCookies);
  if (!cookieOptionSet) return HttpFailure::CookieOptionRefused;
  if (arguments.noRedirect &&
      !transport.SetOption(request, platform::kOptionDisableFeature, platform::kDisableRedirects)) {
    return HttpFailure::RedirectOptionRefused;
  }
  return std::nullopt;
}

// Sends the request with its header lines and body, and waits for the response.
std::optional<HttpFailure> SendRequest(const HttpAccessArguments& arguments,
                                       HttpTransport& transport, HttpHandle request) {
  const Text headers =
      RequestHeaderText(arguments.extraHeaders, arguments.cookies ? *arguments.cookies : Text());
  if (!transport.AddRequestHeaders(
          request, Utf16Replacing(headers),
          platform::kAddHeadersFlagAdd | platform::kAddHeadersFlagReplace)) {
    return HttpFailure::HeadersRefused;
  }
  const std::string& body = arguments.postData.raw();
  if (!transport.SendRequest(request, body, static_cast<std::uint32_t>(body.size()))) {
    return HttpFailure::SendFailed;
  }
  if (!transport.ReceiveResponse(request)) return HttpFailure::NoResponse;
  return std::nullopt;
}

// The body and the header lines of the response, into the outputs and the returned text.
Ending TakeResponse(const HttpAccessArguments& arguments, HttpTransport& transport,
                    HttpHandle request, RegexObject& regex, Outputs& outputs,
                    const std::function<void()>& dispatchEvents) {
  Bytes received = ReadBody(transport, request, outputs.statusText);
  const std::optional<Text> rawHeaders = RawHeaderBlock(transport, request);
  if (!rawHeaders) return {};

  ReadResponseHeaders(*rawHeaders,
                      {outputs.statusText, outputs.responseHeaders, outputs.responseCookies,
                       outputs.location, outputs.cookies},
                      dispatchEvents);
  // The body is copied only for a caller who wants it; otherwise the text takes it over.
  if (arguments.responseBody) {
    std::string copy;
    platform::ReserveInLargePages(copy, received.size());
    copy.append(received.raw());
    *arguments.responseBody = Bytes(std::move(copy));
  }
  return {DecodeResponseText(std::move(received), regex, dispatchEvents)};
}

Ending Exchange(const HttpAccessArguments& arguments, OpenHandles& handles, RegexObject& regex,
                Outputs& outputs, const std::function<void()>& dispatchEvents) {
  std::optional<HttpFailure> failure = OpenRequest(arguments, handles);
  if (!failure) failure = SetRequestOptions(arguments, handles.transport, handles.request);
  if (!failure) failure = SendRequest(arguments, handles.transport, handles.request);
  if (failure) return Failed(*failure, outputs);
  return TakeResponse(arguments, handles.transport, handles.request, regex, outputs,
                      dispatchEvents);
}

}  // namespace

Text HttpAccess(const HttpAccessArguments& arguments, platform::HttpTransport& transport,
                const std::function<void()>& dispatchEvents) {
  RegexObject regex;  // for the charset search; lives until every handle is closed
  UnusedOutputs unused;
  Outputs outputs(arguments, unused);
  Ending ending;
  {
    OpenHandles handles(transport);
    ending = Exchange(arguments, handles, regex, outputs, dispatchEvents);
  }
  if (ending.dispatchEvents) dispatchEvents();
  return std::move(ending.result);
}

}  // namespace veltrano
