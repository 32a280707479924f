// The plain fetch of picture bytes against loopback HTTP and HTTPS servers.

#include "platform/plain_fetch.h"

#include <gtest/gtest.h>

#include "tests/support/gate.h"
#include "tests/support/loopback_server.h"
#include "tests/support/print_text.h"

namespace veltrano {
namespace {

using testing::Gate;
using testing::LoopbackServer;

class PlainFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    httplib::Server& routes = server.server();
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
    routes.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/picture", 302);
    });
    routes.Get("/picture", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string("\x89PNG\0\x01", 6), "image/png");
    });
    routes.Get("/cut-off", [](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(
          1000, "image/jpeg", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            return offset == 0 && sink.write(std::string(300, 'p').data(), 300);
          });
    });
    routes.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      stalledUntilOpened = !gate.Wait();
      response.set_content("late", "text/plain");
    });
    server.Start();
  }
  void TearDown() override { gate.Open(); }

  Bytes Fetch(const std::string& address) { return fetch.FetchUrlBytes(TextView::Raw(address)); }

  LoopbackServer server;
  platform::PlainFetch fetch{{.trustedAuthoritiesPem = {}, .phaseLimitMs = 1000}};
  Gate gate;
  bool stalledUntilOpened = false;
};

TEST_F(PlainFetchTest, SendsAPlainHttp10GetWithoutTheFragment) {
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
  for (const char* address :
       {"", "http:", "http://", "http:/picture.jpg", "not an address", "ftp://127.0.0.1/x"}) {
    EXPECT_TRUE(Fetch(address).empty()) << address;
  }
  EXPECT_TRUE(Fetch("http://127.0.0.1:1/picture").empty());  // nothing listens there
}

TEST_F(PlainFetchTest, AStalledServerEndsTheWait) {
  EXPECT_TRUE(Fetch(server.Url("/stall")).empty());
  gate.Open();
  server.server().stop();
  EXPECT_FALSE(stalledUntilOpened) << "the fetch ended while the server still held back";
}

TEST(PlainFetchHttps, ChecksTheCertificate) {
  const testing::TestCertificates certificates;
  LoopbackServer server(certificates);
  server.server().Get("/picture", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("GIF89a-bytes", "image/gif");
  });
  server.Start();
  platform::PlainFetch trusting({.trustedAuthoritiesPem = certificates.AuthorityPem()});
  EXPECT_EQ(trusting.FetchUrlBytes(TextView::Raw(server.Url("/picture"))), Bytes("GIF89a-bytes"));
  platform::PlainFetch stranger;
  EXPECT_TRUE(stranger.FetchUrlBytes(TextView::Raw(server.Url("/picture"))).empty());
}

}  // namespace
}  // namespace veltrano
