// The pure parts of the libcurl transport: URL cracking and proxy lists.

#include <gtest/gtest.h>

#include "platform/crack_url.h"
#include "platform/proxy_name.h"

namespace veltrano::platform {
namespace {

// `cracks` defaults to false, so a rejected URL needs only its text.
struct CrackCase {
  std::u16string url;
  bool cracks = false;
  int scheme = 0;
  std::u16string host = u"";
  int port = 0;
  std::u16string path = u"";
  std::u16string extra = u"";
};

class CrackCases : public ::testing::TestWithParam<CrackCase> {};

TEST_P(CrackCases, Crack) {
  const CrackCase& c = GetParam();
  UrlParts parts;
  ASSERT_EQ(CrackHttpUrl(c.url, parts), c.cracks);
  if (!c.cracks) return;
  EXPECT_EQ(parts.scheme, c.scheme);
  EXPECT_EQ(parts.hostName, c.host);
  EXPECT_EQ(parts.port, c.port);
  EXPECT_EQ(parts.urlPath, c.path);
  EXPECT_EQ(parts.extraInfo, c.extra);
}

// Default ports 80 and 443 are filled in, the scheme is case-insensitive, credentials are dropped,
// IPv6 brackets stay in the host, and query plus fragment go to extra; port 0, 65536, non-digit
// ports, an unclosed bracket, an empty host and a single slash are rejected.
INSTANTIATE_TEST_SUITE_P(
    CrackHttpUrl, CrackCases,
    ::testing::Values(
        CrackCase{u"http://h/p/q?x=1#f", true, kSchemeHttp, u"h", 80, u"/p/q", u"?x=1#f"},
        CrackCase{u"HTTPS://h", true, kSchemeHttps, u"h", 443, u"", u""},
        CrackCase{u"http://h?x=1", true, kSchemeHttp, u"h", 80, u"", u"?x=1"},
        CrackCase{u"http://u:pw@h:8080/", true, kSchemeHttp, u"h", 8080, u"/", u""},
        CrackCase{u"http://[::1]:81/a", true, kSchemeHttp, u"[::1]", 81, u"/a", u""},
        CrackCase{u"http://价格.example/货", true, kSchemeHttp, u"价格.example", 80, u"/货", u""},
        CrackCase{.url = u""}, CrackCase{.url = u"ftp://h/"}, CrackCase{.url = u"http:/h/"},
        CrackCase{.url = u"http:///p"}, CrackCase{.url = u"http://h:0/"},
        CrackCase{.url = u"http://h:65536/"}, CrackCase{.url = u"http://h:8x/"},
        CrackCase{.url = u"http://[::1/"}));

TEST(ProxyFor, PicksTheEntryForTheScheme) {
  EXPECT_EQ(ProxyFor("http=p:3128", false), "http://p:3128");
  EXPECT_EQ(ProxyFor("http=p:3128", true), "");
  EXPECT_EQ(ProxyFor("p:3128", true), "http://p:3128");
  EXPECT_EQ(ProxyFor("p", false), "http://p:80");
  EXPECT_EQ(ProxyFor("https=s:1;http=h:2", true), "http://s:1");
  EXPECT_EQ(ProxyFor("all:9 http=h:2", false), "http://h:2");
  EXPECT_EQ(ProxyFor("http=[::1]", false), "http://[::1]:80");
  EXPECT_EQ(ProxyFor("", false), "");
}

}  // namespace
}  // namespace veltrano::platform
