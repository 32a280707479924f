// The header stage of a response and the merging of cookie texts.

#include "web/cookies.h"

#include <gtest/gtest.h>

#include "tests/support/print_text.h"
#include "web/response_headers.h"

namespace veltrano {
namespace {

TEST(MergeCookies, NewItemsFirstThenOldOnesOfOtherNames) {
  Text old("a=1; b=2"), fresh("b=3; c=4");
  EXPECT_EQ(MergeCookies(old, fresh), Text("b=3; c=4; a=1"));
  EXPECT_EQ(old, Text("b=3; c=4; a=1"));
  EXPECT_EQ(fresh, Text("b=3;c=4"));
}

struct MergeCase {
  const char* name;
  const char* old;
  const char* fresh;
  const char* merged;
};

class MergeCases : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeCases, Merge) {
  Text old = Text::Raw(GetParam().old), fresh = Text::Raw(GetParam().fresh);
  EXPECT_EQ(MergeCookies(old, fresh), Text::Raw(GetParam().merged));
}

INSTANTIATE_TEST_SUITE_P(
    MergeCookies, MergeCases,
    ::testing::Values(MergeCase{"DeletedRemovesTheOldValueToo", "a=1", "a=deleted", ""},
                      MergeCase{"FirstOfSeveralOldItemsWins", "a=1; a=2", "", "a=1"},
                      MergeCase{"BlanksInsideValuesGo", "k=x y", "", "k=xy"},
                      MergeCase{"FullWidthSpacesGo", "k=x\xA1\xA1y", "", "k=xy"},
                      MergeCase{"RepeatedItemsGo", "", "a=1; a=1", "a=1"},
                      MergeCase{"BothEmpty", "", "", ""},
                      MergeCase{"ItemsWithoutValue", "flag; a=1", "flag", "flag; a=1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CookieHelpers, NameDistinctItemsAndFindItem) {
  EXPECT_EQ(CookieName(Text(" sid =x=y")), Text("sid"));
  EXPECT_EQ(CookieName(Text("flag")), Text("flag"));
  const Text first("a=1"), second("b=2");
  const std::vector<TextView> items = {first, second};
  EXPECT_TRUE(HasCookieName(items, Text("b")));
  EXPECT_FALSE(HasCookieName(items, Text("c")));
  EXPECT_FALSE(HasCookieName({}, Text("a")));
  EXPECT_EQ(FindItem(items, Text("b=2")), 2);
  EXPECT_EQ(FindItem(items, Text("b")), -1);
  EXPECT_EQ(DistinctItems(Text("x; y; x"), Text("; ")), Text("x; y"));
  EXPECT_EQ(DistinctItems(Text(""), Text("; ")), Text(""));
}

class HeaderStage : public ::testing::Test {
 protected:
  void Read(const char* block, Text* cookies = nullptr) {
    ReadResponseHeaders(Text::Raw(block), {status, headers, responseCookies, location, cookies},
                        [this] { ++dispatched; });
  }

  Text status, headers, responseCookies, location;
  int dispatched = 0;
};

TEST_F(HeaderStage, StatusHeadersCookiesAndLocation) {
  Read(
      "HTTP/1.1 302 Found\r\nset-cookie: b=2\r\nSet-Cookie: a=1; Path=/; HttpOnly\r\n"
      "location: /first\r\nLOCATION: /next\r\n\r\n");
  EXPECT_EQ(status, Text("302 Found"));
  EXPECT_EQ(headers,
            Text("HTTP/1.1 302 Found\r\nSet-Cookie: b=2\r\nSet-Cookie: a=1; Path=/; HttpOnly\r\n"
                 "location: /first\r\nLOCATION: /next\r\n\r\n"));
  EXPECT_EQ(responseCookies, Text("b=2; a=1"));
  EXPECT_EQ(location, Text("/next"));  // the last one counts
  EXPECT_EQ(dispatched, 6);            // once a line, the closing empty one too
}

TEST_F(HeaderStage, StatusTextNeedsALineEndAfterTheNinthByte) {
  EXPECT_EQ(StatusTextOf(Text("HTTP/1.1 200 OK\r\n\r\n")), Text("200 OK"));
  EXPECT_EQ(StatusTextOf(Text("HTTP/1.1 200 OK")), Text());
  EXPECT_EQ(StatusTextOf(Text("HTTP/1.1\r\n")), Text());
  EXPECT_EQ(StatusTextOf(Text("HTTP/1.1 \r\n")), Text());
}

TEST_F(HeaderStage, ACallerTextStaysWhenTheResponseSetsNoCookie) {
  responseCookies = Text("x=1; ");
  Read("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n");
  EXPECT_EQ(responseCookies, Text("x=1; "));
  responseCookies = Text("");
  Read("HTTP/1.1 200 OK\r\n\r\n");
  EXPECT_EQ(responseCookies, Text(""));
}

TEST_F(HeaderStage, ResponseCookiesAppendToWhatTheCallerHolds) {
  responseCookies = Text("x=1; ");
  Read("HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\n\r\n");
  EXPECT_EQ(responseCookies, Text("x=1; a=1"));
}

TEST_F(HeaderStage, MergesIntoSuppliedCookies) {
  Text cookies("a=1; b=2");
  Read("HTTP/1.1 200 OK\r\nSet-Cookie: b=3; Path=/\r\nSet-Cookie: c = 4\r\n\r\n", &cookies);
  EXPECT_EQ(cookies, Text("b=3; c=4; a=1"));
  EXPECT_EQ(responseCookies, Text("b=3;c=4"));  // written back without spaces
}

}  // namespace
}  // namespace veltrano
