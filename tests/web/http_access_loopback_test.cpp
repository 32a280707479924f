// HttpAccess over libcurl against HTTP and HTTPS servers on the loopback interface.

#include <gtest/gtest.h>

#include <mutex>

#include "platform/curl_http_transport.h"
#include "platform/curl_plain_fetch.h"
#include "platform/stored_text.h"
#include "tests/support/gate.h"
#include "tests/support/loopback_server.h"
#include "tests/support/print_text.h"
#include "tests/support/tunnel_proxy.h"
#include "web/http_access.h"
#include "web/http_failures.h"

namespace veltrano {
namespace {

using platform::Cp936;
using testing::Gate;
using testing::LoopbackServer;

struct Response {
  Text text;
  Text status;
  Text headers;
  Text responseCookies;
  Text location;
  Bytes body;
};

class LoopbackHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    httplib::Server& routes = server.server();
    routes.Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.method + "|" + request.body + "|" +
                               request.get_header_value("Content-Type") + "|" +
                               request.get_header_value("Cookie") + "|" +
                               request.get_header_value("Authorization"),
                           "text/plain");
    });
    const auto echo = [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.method + "|" + request.body, "text/plain");
    };
    routes.Post("/echo", echo);
    routes.Put("/echo", echo);
    routes.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("moved away", "text/plain");
      response.set_redirect("/echo", 302);
    });
    routes.Get("/cookie-hop", [](const httplib::Request&, httplib::Response& response) {
      response.set_header("Set-Cookie", "hop=1; Path=/");
      response.set_redirect("/echo", 302);
    });
    routes.Get("/cookies", [](const httplib::Request& request, httplib::Response& response) {
      response.set_header("Set-Cookie", "a=1; Path=/; HttpOnly");
      response.set_header("set-cookie", "b=2");
      response.set_header("SET-COOKIE", "gone=deleted");
      response.set_content("sent: " + request.get_header_value("Cookie"), "text/plain");
    });
    routes.Get("/zero", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string("ab\0cd", 5), "text/plain");
    });
    routes.Get("/gzip", [](const httplib::Request&, httplib::Response& response) {
      response.set_header("Content-Encoding", "gzip");
      response.set_content("not really gzip", "text/plain");
    });
    routes.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      stalledUntilOpened = !gate.Wait();
      response.set_content("late", "text/plain");
    });
    routes.Get("/stall-mid-body", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(
          1000, "text/plain", [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset == 0) return sink.write(std::string(100, 'x').data(), 100);
            stalledUntilOpened = !gate.Wait();
            return false;
          });
    });
    // A body of several megabytes, announced or chunked, the most of it in pieces of odd
    // sizes.
    const auto large = [this](bool announced) {
      return [this, announced](const httplib::Request&, httplib::Response& response) {
        testing::ServeBody(
            response, announced ? std::optional(largeBody.size()) : std::nullopt,
            "application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
              if (offset == largeBody.size()) return sink.done(), true;
              // Megabytes at once pile up while the reader is still busy with the headers.
              const std::size_t piece = std::min<std::size_t>(
                  offset == 0 ? 3 * 1024 * 1024 : offset % 100000 + 1, largeBody.size() - offset);
              return sink.write(largeBody.data() + offset, piece);
            });
      };
    };
    routes.Get("/large", large(true));
    routes.Get("/large-chunked", large(false));
    routes.Get("/cut-off", [](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(
          1000, "text/plain", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            return offset == 0 && sink.write(std::string(500, 'y').data(), 500);
          });
    });
    server.Start();
  }
  void TearDown() override { gate.Open(); }

  Response Fetch(HttpAccessArguments arguments) { return Fetch(std::move(arguments), transport); }
  Response Fetch(HttpAccessArguments arguments, platform::HttpTransport& through) {
    Response response;
    arguments.statusText = &response.status;
    arguments.responseHeaders = &response.headers;
    arguments.responseCookies = &response.responseCookies;
    arguments.location = &response.location;
    arguments.responseBody = &response.body;
    response.text = HttpAccess(arguments, through, [] {});
    return response;
  }
  Response Get(const std::string& path) {
    HttpAccessArguments arguments;
    arguments.url = Text::Raw(server.Url(path));
    return Fetch(arguments);
  }

  const std::string largeBody = [] {
    std::string bytes(5 * 1024 * 1024 + 7, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('!' + i * 7 % 89);
    return bytes;
  }();
  LoopbackServer server;
  platform::CurlHttpTransport transport;
  Gate gate;
  bool stalledUntilOpened = false;
};

TEST_F(LoopbackHttp, GetSendsTheDefaultHeaders) {
  const Response response = Get("/echo");
  EXPECT_EQ(response.status, Text("200 OK"));
  EXPECT_EQ(response.text, Text("GET||application/x-www-form-urlencoded||"));
  EXPECT_TRUE(response.headers.raw().starts_with("HTTP/1.1 200 OK\r\n"));
  EXPECT_TRUE(response.headers.raw().ends_with("\r\n\r\n"));
}

struct MethodCase {
  int method;
  const char* expected;
};

class LoopbackMethods : public LoopbackHttp, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(LoopbackMethods, ArriveWithTheirBody) {
  HttpAccessArguments arguments;
  arguments.url = Text::Raw(server.Url("/echo"));
  arguments.method = GetParam().method;
  arguments.postData = Text("q=1&r=2");
  EXPECT_EQ(Fetch(arguments).text, Text::Raw(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(LoopbackHttp, LoopbackMethods,
                         ::testing::Values(MethodCase{1, "POST|q=1&r=2"},
                                           MethodCase{3, "PUT|q=1&r=2"}));

TEST_F(LoopbackHttp, HeadGivesHeadersWithoutBody) {
  HttpAccessArguments arguments;
  arguments.url = Text::Raw(server.Url("/echo"));
  arguments.method = 2;
  const Response response = Fetch(arguments);
  EXPECT_EQ(response.status, Text("200 OK"));
  EXPECT_TRUE(response.body.empty());
  EXPECT_NE(response.headers.raw().find("Content-Length: "), std::string::npos);
}

TEST_F(LoopbackHttp, RedirectsAreFollowedUnlessTurnedOff) {
  const Response followed = Get("/moved");
  EXPECT_EQ(followed.status, Text("200 OK"));
  EXPECT_TRUE(followed.text.raw().starts_with("GET|"));

  HttpAccessArguments arguments;
  arguments.url = Text::Raw(server.Url("/moved"));
  arguments.noRedirect = true;
  const Response stopped = Fetch(arguments);
  EXPECT_EQ(stopped.status, Text("302 Found"));
  EXPECT_EQ(stopped.location, Text("/echo"));
  EXPECT_EQ(stopped.text, Text("moved away"));
}

TEST_F(LoopbackHttp, CookiesOfOneHopReachTheNextOnlyWithCookieHandlingOn) {
  HttpAccessArguments arguments;
  arguments.url = Text::Raw(server.Url("/cookie-hop"));
  Text cookies;
  arguments.cookies = &cookies;
  EXPECT_NE(Fetch(arguments).text.raw().find("|hop=1|"), std::string::npos);

  arguments.cookies = nullptr;
  EXPECT_EQ(Fetch(arguments).text.raw().find("hop=1"), std::string::npos);
}

TEST_F(LoopbackHttp, SetCookieLinesInAnyCaseAreCollectedAndMergedAcrossCalls) {
  HttpAccessArguments arguments;
  arguments.url = Text::Raw(server.Url("/cookies"));
  Text cookies("gone=0; old=9");
  arguments.cookies = &cookies;
  const Response first = Fetch(arguments);
  EXPECT_EQ(first.text, Text("sent: gone=0; old=9"));
  EXPECT_EQ(first.responseCookies, Text("a=1;b=2;gone=deleted"));  // written back by the merge
  EXPECT_NE(first.headers.raw().find("Set-Cookie: b=2\r\n"), std::string::npos);
  EXPECT_EQ(cookies, Text("a=1; b=2; old=9"));

  EXPECT_EQ(Fetch(arguments).text, Text("sent: a=1; b=2; old=9"));
}

TEST_F(LoopbackHttp, BasicCredentialsReachTheServer) {
  HttpAccessArguments arguments;
  arguments.url = Text::Raw(server.Url("/echo"));
  arguments.userName = Text("seller");
  arguments.password = Text("s3cret");
  EXPECT_TRUE(Fetch(arguments).text.raw().ends_with("|Basic c2VsbGVyOnMzY3JldA=="));
}

TEST_F(LoopbackHttp, AStalledServerEndsInNoResponse) {
  HttpAccessArguments arguments;
  arguments.url = Text::Raw(server.Url("/stall"));
  arguments.timeoutSeconds = 1;
  const Response response = Fetch(arguments);
  EXPECT_EQ(response.status, Cp936(u8"712 服务器未响应!"));
  EXPECT_TRUE(response.text.empty());
  gate.Open();
  server.server().stop();
  EXPECT_FALSE(stalledUntilOpened);  // the request ended while the server still held back
}

TEST_F(LoopbackHttp, AStallMidBodyEndsTheReadWithWhatArrived) {
  HttpAccessArguments arguments;
  arguments.url = Text::Raw(server.Url("/stall-mid-body"));
  arguments.timeoutSeconds = 1;
  const Response response = Fetch(arguments);
  EXPECT_EQ(response.status,
            Text("200 OK"));  // the readable header block overwrote the read failure
  EXPECT_EQ(response.body, Bytes(std::string(100, 'x')));
  gate.Open();
  server.server().stop();
  EXPECT_FALSE(stalledUntilOpened);
}

// A transport with bounds, as the item preview's: past either, the response is lost
// and only the failure stays, even where a read failure alone would keep the body.
TEST_F(LoopbackHttp, ATransportsBoundsEndTheResponsePastThem) {
  for (const char* path : {"/large", "/large-chunked"}) {
    SCOPED_TRACE(path);
    platform::CurlHttpTransport atTheBound(
        {.trustedAuthoritiesPem = {}, .totalLimitMs = 0, .largestBody = largeBody.size()});
    platform::CurlHttpTransport pastIt(
        {.trustedAuthoritiesPem = {}, .totalLimitMs = 0, .largestBody = largeBody.size() - 1});
    Text status;
    HttpAccessArguments arguments;
    arguments.url = Text::Raw(server.Url(path));
    arguments.statusText = &status;
    EXPECT_EQ(HttpAccess(arguments, atTheBound, [] {}).size(), largeBody.size());
    EXPECT_TRUE(HttpAccess(arguments, pastIt, [] {}).empty());
    EXPECT_TRUE(status.raw().starts_with("71")) << platform::Utf8FromStored(status);
  }
  platform::CurlHttpTransport hurried({.trustedAuthoritiesPem = {}, .totalLimitMs = 300});
  HttpAccessArguments arguments;
  arguments.url = Text::Raw(server.Url("/stall-mid-body"));
  const Response response = Fetch(arguments, hurried);
  EXPECT_TRUE(response.text.empty());
  EXPECT_TRUE(response.body.empty());
  EXPECT_EQ(response.status, FailureText(HttpFailure::ReadFailed));
  gate.Open();
  server.server().stop();
  EXPECT_FALSE(stalledUntilOpened) << "the request ended while the server still held back";
}

// More than the transport holds back while no one reads, so the body streams through it.
TEST_F(LoopbackHttp, ALargeBodyArrivesWholeAnnouncedOrNot) {
  for (const char* path : {"/large", "/large-chunked"}) {
    const Response response = Get(path);
    EXPECT_EQ(response.status, Text("200 OK")) << path;
    EXPECT_TRUE(response.body.raw() == largeBody) << path;
    EXPECT_TRUE(response.text.raw() == largeBody) << path;
  }
}

TEST_F(LoopbackHttp, ABodyCutOffEndsWithTheBytesReceived) {
  const Response response = Get("/cut-off");
  EXPECT_EQ(response.body, Bytes(std::string(500, 'y')));
  EXPECT_EQ(response.text, Text::Raw(std::string(500, 'y')));
}

TEST_F(LoopbackHttp, ABodyWithAZeroByte) {
  const Response response = Get("/zero");
  EXPECT_EQ(response.body, Bytes(std::string("ab\0cd", 5)));
  EXPECT_EQ(response.text, Text("ab"));
}

TEST_F(LoopbackHttp, BodiesAreNotDecompressed) {
  EXPECT_EQ(Get("/gzip").text, Text("not really gzip"));
}

TEST(LoopbackProxy, GetsTheAbsoluteFormWithItsCredentials) {
  LoopbackServer proxy;
  proxy.server().Get(".*", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content(request.target + "|" + request.get_header_value("Proxy-Authorization"),
                         "text/plain");
  });
  proxy.Start();
  platform::CurlHttpTransport transport;
  HttpAccessArguments arguments;
  arguments.url = Text("http://shop.invalid:8081/item.htm?id=7");
  arguments.proxy = Text::Raw(proxy.Address());
  arguments.proxyUserName = Text("agent");
  arguments.proxyPassword = Text("pw");
  EXPECT_EQ(HttpAccess(arguments, transport, [] {}),
            Text("http://shop.invalid:8081/item.htm?id=7|Basic YWdlbnQ6cHc="));
}

class LoopbackHttps : public ::testing::Test {
 protected:
  void SetUp() override {
    server.server().Get("/page", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("secure page", "text/html");
    });
    server.Start();
  }

  testing::TestCertificates certificates;
  LoopbackServer server{certificates};
};

TEST_F(LoopbackHttps, AServerOfATrustedAuthorityAnswers) {
  platform::CurlHttpTransport transport({.trustedAuthoritiesPem = certificates.AuthorityPem()});
  HttpAccessArguments arguments;
  arguments.url = Text::Raw(server.Url("/page"));
  EXPECT_EQ(HttpAccess(arguments, transport, [] {}), Text("secure page"));
}

// A proxy that wants credentials answers for itself, over https as over http; through
// the tunnel it opens, the server answers.
TEST_F(LoopbackHttps, AProxysRefusalIsTheResponse) {
  testing::TunnelProxy proxy("Basic YWdlbnQ6cHc=");  // agent:pw
  platform::CurlHttpTransport transport({.trustedAuthoritiesPem = certificates.AuthorityPem()});
  struct ProxyCase {
    std::string url;
    const char* userName;
    const char* password;
    bool refused;
  };
  const ProxyCase cases[] = {
      {server.Url("/page"), "", "", true},
      {server.Url("/page"), "agent", "wrong", true},
      {"http://shop.invalid/item.htm", "agent", "pw", true},  // a tunnel only for https
      {server.Url("/page"), "agent", "pw", false},
  };
  for (const ProxyCase& row : cases) {
    SCOPED_TRACE(row.url + " " + row.userName + ":" + row.password);
    Text status;
    Text headers;
    HttpAccessArguments arguments;
    arguments.url = Text::Raw(row.url);
    arguments.proxy = Text::Raw(proxy.Address());
    arguments.proxyUserName = Text::Raw(row.userName);
    arguments.proxyPassword = Text::Raw(row.password);
    arguments.statusText = &status;
    arguments.responseHeaders = &headers;
    const Text text = HttpAccess(arguments, transport, [] {});
    if (row.refused) {
      EXPECT_EQ(status, Text("407 Proxy Authentication Required"));
      EXPECT_TRUE(headers.raw().starts_with("HTTP/1.1 407 Proxy Authentication Required\r\n"));
      EXPECT_NE(headers.raw().find("\r\nProxy-Authenticate: Basic realm=\"loopback\"\r\n"),
                std::string::npos);
    } else {
      EXPECT_EQ(status, Text("200 OK"));
      EXPECT_TRUE(headers.raw().starts_with("HTTP/1.1 200 OK\r\n"));
      EXPECT_EQ(text, Text("secure page"));
    }
  }
}

// Redirects between an https and an http server: up to https they are followed, from
// https down to http not, wherever that hop comes in the chain.
TEST(LoopbackRedirects, NoneIsFollowedFromHttpsToHttp) {
  const testing::TestCertificates certificates;
  LoopbackServer secure(certificates);
  LoopbackServer plain;
  std::mutex mutex;
  std::vector<std::string> plainAsked;
  plain.server().Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
    {
      std::lock_guard lock(mutex);
      plainAsked.push_back(request.path);
    }
    if (request.path == "/up") return response.set_redirect(secure.Url("/down"), 302);
    response.set_content("plain page", "text/html");
  });
  plain.Start();
  secure.server().Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/page") return response.set_content("secure page", "text/html");
    response.set_content("<a>moved</a>", "text/html");
    response.set_redirect(request.path == "/down"     ? plain.Url("/page")
                          : request.path == "/across" ? "/page"
                                                      : "HTTP://" + plain.Address() + "/page",
                          302);
  });
  secure.Start();

  struct RedirectCase {
    std::string url;
    const char* status;
    std::string location;
    const char* text;
  };
  const RedirectCase cases[] = {
      {secure.Url("/down"), "302 Found", plain.Url("/page"), ""},
      {secure.Url("/DOWN"), "302 Found", "HTTP://" + plain.Address() + "/page", ""},
      {plain.Url("/up"), "302 Found", plain.Url("/page"), ""},
      {secure.Url("/across"), "200 OK", "", "secure page"},
  };
  platform::CurlHttpTransport transport({.trustedAuthoritiesPem = certificates.AuthorityPem()});
  for (const RedirectCase& row : cases) {
    SCOPED_TRACE(row.url);
    Text status;
    Text location;
    HttpAccessArguments arguments;
    arguments.url = Text::Raw(row.url);
    arguments.statusText = &status;
    arguments.location = &location;
    EXPECT_EQ(HttpAccess(arguments, transport, [] {}), Text::Raw(row.text));
    EXPECT_EQ(status, Text::Raw(row.status));
    EXPECT_EQ(location, Text::Raw(row.location));
  }
  // The plain picture fetch gives the redirect's body, which it is not passed.
  platform::CurlPlainFetch fetch({.trustedAuthoritiesPem = certificates.AuthorityPem()});
  EXPECT_TRUE(fetch.FetchUrlBytes(TextView::Raw(secure.Url("/down"))).empty());
  EXPECT_EQ(fetch.FetchUrlBytes(TextView::Raw(secure.Url("/across"))), Bytes("secure page"));

  std::lock_guard lock(mutex);
  EXPECT_EQ(plainAsked, std::vector<std::string>{"/up"}) << "only the start of a chain";
}

TEST_F(LoopbackHttps, AnUntrustedCertificateFailsTheSend) {
  platform::CurlHttpTransport transport;
  Text status;
  HttpAccessArguments arguments;
  arguments.url = Text::Raw(server.Url("/page"));
  arguments.statusText = &status;
  EXPECT_TRUE(HttpAccess(arguments, transport, [] {}).empty());
  EXPECT_EQ(status, Cp936(u8"711 发送请求失败!"));
}

}  // namespace
}  // namespace veltrano
