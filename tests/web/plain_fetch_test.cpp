// The plain fetch of picture bytes against loopback HTTP and HTTPS servers.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/curl_plain_fetch.h"
#include "tests/support/gate.h"
#include "tests/support/loopback_server.h"
#include "tests/support/print_text.h"

namespace veltrano {
namespace {

using testing::Gate;
using testing::LoopbackServer;

// Fixture with one loopback server whose routes are registered in SetUp before Start, a fetcher
// with a 1000 ms phase limit and no extra authorities, and a gate that holds the /stall route.
class PlainFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    httplib::Server& routes = server.server();
    // Echoes the version, target and three request headers joined by "|", so a test sees exactly
    // what was sent; a header that was not sent comes back as an empty field.
    routes.Get("/request", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.version + "|" + request.target + "|" +
                               request.get_header_value("User-Agent") + "|" +
                               request.get_header_value("Accept") + "|" +
                               request.get_header_value("Authorization"),
                           "text/plain");
    });
    routes.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("<html>not here</html>", "text/html");
    });
    // The fetch follows this redirect, so /moved yields the /picture bytes.
    routes.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/picture", 302);
    });
    routes.Get("/picture", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string("\x89PNG\0\x01", 6), "image/png");
    });
    // Announces 1000 bytes but writes 300 at offset 0 and returns false on any later call, ending
    // the response early; the fetch still returns those 300 bytes.
    routes.Get("/cut-off", [](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(
          1000, "image/jpeg", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            return offset == 0 && sink.write(std::string(300, 'p').data(), 300);
          });
    });
    // One byte each tenth of a second: no silence reaches the phase limit.
    routes.Get("/trickle", [](const httplib::Request&, httplib::Response& response) {
      // Thirty bytes at one per 100 ms take about 3 s in all, past a 1000 ms total limit, while
      // each gap stays far below the 1000 ms phase limit.
      response.set_content_provider(30, "image/png",
                                    [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                      std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                      return sink.write("p", 1);
                                    });
    });
    // Five redirects, each after 0.3 seconds, and then a picture.
    routes.Get(R"(/hop/(\d))", [](const httplib::Request& request, httplib::Response& response) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      // The pattern captures one digit; starting at /hop/1 gives five 300 ms waits, about 1.5 s,
      // before /picture.
      const int hop = std::stoi(request.matches[1]);
      response.set_redirect(hop < 5 ? "/hop/" + std::to_string(hop + 1) : "/picture", 302);
    });
    // Bodies of the given size, announced or not.
    const auto bodyOf = [](bool announced) {
      // Each handler takes its size from the query and passes it to ServeBody only when
      // `announced` is true; the /chunked route passes nullopt instead.
      return [announced](const httplib::Request& request, httplib::Response& response) {
        const std::size_t size = std::stoull(request.get_param_value("size"));
        testing::ServeBody(response, announced ? std::optional(size) : std::nullopt, "image/png",
                           [size](std::size_t offset, httplib::DataSink& sink) {
                             // One shared 64 KiB block; each call writes at most a block or the
                             // remainder, e.g. at offset 65536 of a 102401-byte body it writes
                             // 36865 bytes, and at offset == size it ends the body.
                             static const std::string block(64 * 1024, 'f');
                             if (offset == size) return sink.done(), true;
                             return sink.write(block.data(), std::min(block.size(), size - offset));
                           });
      };
    };
    routes.Get("/sized", bodyOf(true));
    routes.Get("/chunked", bodyOf(false));
    // Blocks until the gate opens; the test expects the flag to be false once the fetch has
    // already given up.
    routes.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      stalledUntilOpened = !gate.Wait();
      response.set_content("late", "text/plain");
    });
    server.Start();
  }
  // Opens the gate so a handler still held in /stall can return instead of keeping the server
  // thread waiting.
  void TearDown() override { gate.Open(); }

  Bytes Fetch(const std::string& address) { return fetch.FetchUrlBytes(TextView::Raw(address)); }

  LoopbackServer server;
  platform::CurlPlainFetch fetch{{.trustedAuthoritiesPem = {}, .phaseLimitMs = 1000}};
  Gate gate;
  bool stalledUntilOpened = false;
};

TEST_F(PlainFetchTest, SendsAPlainHttp10GetWithoutTheFragment) {
  // The echoed target lacks "#part", and the empty last field shows that no Authorization header
  // is sent when the address has no credentials.
  EXPECT_EQ(Fetch(server.Url("/request?q=1#part")),
            Bytes("HTTP/1.0|/request?q=1|Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)|*/*|"));
  // Credentials in the address are used: "user:secret" in Basic form.
  EXPECT_EQ(Fetch("http://user:secret@" + server.Address() + "/request"),
            Bytes("HTTP/1.0|/request|Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)|*/*|Basic "
                  "dXNlcjpzZWNyZXQ="));
}

TEST_F(PlainFetchTest, ReturnsWhatTheServerSentWhateverItsStatus) {
  EXPECT_EQ(Fetch(server.Url("/missing")), Bytes("<html>not here</html>"));
  EXPECT_EQ(Fetch(server.Url("/moved")), Bytes(std::string("\x89PNG\0\x01", 6)));
  EXPECT_EQ(Fetch(server.Url("/cut-off")), Bytes(std::string(300, 'p')));
}

TEST_F(PlainFetchTest, GivesNothingForAnAddressWithoutAHostOrAServer) {
  // Each address lacks a host, is not an address, or uses a scheme other than http or https; each
  // must give an empty result rather than an error.
  for (const char* address :
       {"", "http:", "http://", "http:/picture.jpg", "not an address", "ftp://127.0.0.1/x"}) {
    EXPECT_TRUE(Fetch(address).empty()) << address;
  }
  EXPECT_TRUE(Fetch("http://127.0.0.1:1/picture").empty());  // nothing listens there
}

TEST_F(PlainFetchTest, AStalledServerEndsTheWait) {
  // The fetch must give up by itself while the handler is still held; only then is the gate opened
  // and the server stopped before the flag is read.
  EXPECT_TRUE(Fetch(server.Url("/stall")).empty());
  gate.Open();
  server.server().stop();
  EXPECT_FALSE(stalledUntilOpened) << "the fetch ended while the server still held back";
}

TEST_F(PlainFetchTest, AFetchPastItsWholeTimeGivesNothing) {
  // Same phase limit as the fixture, plus a whole-fetch limit of 1000 ms.
  platform::CurlPlainFetch hurried(
      {.trustedAuthoritiesPem = {}, .phaseLimitMs = 1000, .totalLimitMs = 1000});
  // A redirect answered at once fits the time; the slow ones take longer than it
  // however fast the machine, without a silence that reaches the phase limit.
  EXPECT_EQ(hurried.FetchUrlBytes(TextView::Raw(server.Url("/moved"))),
            Bytes(std::string("\x89PNG\0\x01", 6)));
  for (const char* path : {"/trickle", "/hop/1"}) {
    EXPECT_TRUE(hurried.FetchUrlBytes(TextView::Raw(server.Url(path))).empty()) << path;
  }
}

TEST_F(PlainFetchTest, ABodyPastTheBoundGivesNothing) {
  // 80 MiB, sent once with an announced size and once without, so the bound is checked both when
  // it is known in advance and while the body streams in.
  constexpr std::size_t kFlood = 80 * 1024 * 1024;  // past the program's bound
  for (const char* path : {"/sized", "/chunked"}) {
    SCOPED_TRACE(path);
    const std::string flood = server.Url(path) + "?size=" + std::to_string(kFlood);
    EXPECT_TRUE(Fetch(flood).empty());

    // With a 100 KiB bound, exactly 102400 bytes come back whole and one byte more gives nothing.
    platform::CurlPlainFetch bounded(
        {.trustedAuthoritiesPem = {}, .phaseLimitMs = 1000, .largestBody = 100 * 1024});
    const std::string atTheBound = server.Url(path) + "?size=102400";
    EXPECT_EQ(bounded.FetchUrlBytes(TextView::Raw(atTheBound)).size(), 102400u);
    const std::string pastIt = server.Url(path) + "?size=102401";
    EXPECT_TRUE(bounded.FetchUrlBytes(TextView::Raw(pastIt)).empty());
  }
}

// The fetcher given the test authority accepts the server's certificate; a default one, given no
// authority, rejects it and returns empty.
TEST(PlainFetchHttps, ChecksTheCertificate) {
  const testing::TestCertificates certificates;
  LoopbackServer server(certificates);
  server.server().Get("/picture", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("GIF89a-bytes", "image/gif");
  });
  server.Start();
  platform::CurlPlainFetch trusting({.trustedAuthoritiesPem = certificates.AuthorityPem()});
  EXPECT_EQ(trusting.FetchUrlBytes(TextView::Raw(server.Url("/picture"))), Bytes("GIF89a-bytes"));
  platform::CurlPlainFetch stranger;
  EXPECT_TRUE(stranger.FetchUrlBytes(TextView::Raw(server.Url("/picture"))).empty());
}

}  // namespace
}  // namespace veltrano
