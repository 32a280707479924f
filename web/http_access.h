#pragma once

// One HTTP or HTTPS request, start to end, returning the response body as text.
// Every call opens its own session, connection and request and closes them before it
// returns; cookies persist only through the caller's cookie text. Failures are
// reported as numbered texts in `statusText` (see http_failures.h).
//
// This is the system's general request routine, and its seventeen arguments are kept
// whole on purpose: the program itself only GETs the item page, but each argument below
// (method, body, cookies, headers, redirects, credentials, proxy, time-out, and every
// output) works as the routine defines it. What the program does not pass is no dead
// code to trim.

#include <functional>

#include "platform/http_transport.h"
#include "text/text.h"

namespace veltrano {

enum class HttpMethod { Get = 0, Post = 1, Head = 2, Put = 3 };

// Inputs are values; outputs are pointers, null for an output the caller leaves out.
struct HttpAccessArguments {
  Text url;
  int method = 0;  // an HttpMethod; any other number means GET
  Text postData;   // sent as it is, without a terminator
  // Sent in a Cookie line and merged with the cookies the response sets. A supplied
  // empty text differs from none: it keeps cookie handling on between redirects.
  Text* cookies = nullptr;
  Text* responseCookies = nullptr;  // appended to: "a=1; b=2"
  Text extraHeaders;                // header lines, each ended by CR LF
  Text* responseHeaders = nullptr;
  bool noRedirect = false;
  Text userName;  // Basic credentials for the server, used when both are given
  Text password;
  Text proxy;  // "host:port"; empty: a direct connection
  Text proxyUserName;
  Text proxyPassword;
  int timeoutSeconds = 0;  // for each phase; 0 or less: 30 seconds
  Text* location = nullptr;
  Text* statusText = nullptr;  // "200 OK", or a failure text
  Bytes* responseBody = nullptr;
};

// `dispatchEvents` lets waiting window events run: after each response header line,
// after a decoding search that ran, and on the way out except after failures 700 and
// 707 to 709.
Text HttpAccess(const HttpAccessArguments& arguments, platform::HttpTransport& transport,
                const std::function<void()>& dispatchEvents);

}  // namespace veltrano
