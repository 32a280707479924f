// HttpAccess step by step against a recording transport: the values each operation
// receives, the failures of every step, what each leaves written, and where window
// events are let run.

#include <gtest/gtest.h>

#include "platform/com_initialization.h"
#include "platform/stored_text.h"
#include "tests/support/print_text.h"
#include "tests/web/recording_transport.h"
#include "web/http_access.h"
#include "web/http_failures.h"

namespace veltrano {
namespace {

using testing::RecordingTransport;

// Drives HttpAccess against a RecordingTransport, which logs every operation name with the values
// it received and can be told to fail the Nth call of an operation. The fixture passes a dispatch
// callback that writes "dispatch" into the same log, so window-event points show up in order among
// the transport calls. Each test builds HttpAccessArguments, runs them, then compares the log, the
// return value and the output fields it pointed at. Parameterised suites cover request header
// text, values passed to single operations, and failures at each step. This helper turns stored
// text back into UTF-8 for string comparisons.
std::string Utf8(TextView text) {
  return platform::Utf8FromStored(text);
}

class HttpAccessSteps : public ::testing::Test {
 protected:
  // Sends the dispatch callback to the fixture's own transport, so the log holds one ordered
  // sequence of transport calls and event dispatches.
  Text Run(HttpAccessArguments arguments) {
    return HttpAccess(arguments, transport, [this] { transport.Record("dispatch"); });
  }
  // Leaves every argument except the URL at its default, which is the baseline the ordering test
  // checks.
  Text RunGet(const char* url) {
    HttpAccessArguments arguments;
    arguments.url = Text::Raw(url);
    return Run(arguments);
  }

  RecordingTransport transport;
};

// Handles come out as 1, 2 and 3 in the order Open, Connect and OpenRequest return them. Later
// calls name the handle they act on, and the closes run in reverse order.
TEST_F(HttpAccessSteps, AGetWithEverythingLeftOutRunsTheOperationsInOrder) {
  EXPECT_EQ(Utf8(RunGet("http://shop.example/item.htm?id=7")), "<html>ok</html>");
  const std::vector<std::string> expected = {"CheckPlatform",
                                             "CrackUrl",
                                             "Open",
                                             "Connect",
                                             "OpenRequest",
                                             "SetTimeouts",
                                             "SetOption",
                                             "AddRequestHeaders",
                                             "SendRequest",
                                             "ReceiveResponse",
                                             "QueryDataAvailable",
                                             "ReadData",
                                             "QueryDataAvailable",
                                             "ReadData",
                                             "QueryDataAvailable",
                                             "QueryHeaders",
                                             "QueryHeaders",
                                             "dispatch",
                                             "dispatch",
                                             "dispatch",  // one per header line
                                             "dispatch",  // after the charset search
                                             "CloseHandle",
                                             "CloseHandle",
                                             "CloseHandle",
                                             "dispatch"};
  EXPECT_EQ(transport.Operations(), expected);
  EXPECT_EQ(transport.AllValuesOf("CloseHandle"), (std::vector<std::string>{"3", "2", "1"}));
  // The middle value is the URL length: 7 for the scheme, 12 for the host, 9 for the path and 5
  // for the query gives 33.
  EXPECT_EQ(transport.ValuesOf("CrackUrl"), "http://shop.example/item.htm?id=7 33 0");
  EXPECT_EQ(transport.ValuesOf("Open"), "1 '' 0");
  EXPECT_EQ(transport.ValuesOf("Connect"), "1 shop.example 80");
  // The path and query are passed together; the host appears only in Connect, with the default
  // port 80 for http.
  EXPECT_EQ(transport.ValuesOf("OpenRequest"), "2 GET /item.htm?id=7 0");
  // A left-out timeout becomes 30000 for all four values.
  EXPECT_EQ(transport.ValuesOf("SetTimeouts"), "3 30000 30000 30000 30000");
  EXPECT_EQ(transport.ValuesOf("SetOption"), "3 63 1");
  EXPECT_EQ(transport.ValuesOf("SendRequest"), "3 '' 0 0");
  // Both header queries go to the request handle; the second passes 90 where the first passed 0.
  EXPECT_EQ(transport.AllValuesOf("QueryHeaders"), (std::vector<std::string>{"22 0", "22 90"}));
}

TEST_F(HttpAccessSteps, TheDefaultHeaderTextIsExact) {
  RunGet("http://shop.example/");
  const std::string headers =
      "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n"
      "Accept: text/html, application/xhtml+xml, */*\r\n"
      "Accept-Encoding: gbk, GB2312\r\n"
      "Accept-Language: zh-cn\r\n"
      "Content-Type: application/x-www-form-urlencoded\r\n"
      "Cache-Control: no-cache\r\n";
  // The logged values are the request handle, the header text length, a flag value, then the text
  // itself, so the length is computed from the expected text rather than written out.
  EXPECT_EQ(
      transport.ValuesOf("AddRequestHeaders"),
      "3 " + std::to_string(headers.size()) + " " + std::to_string(0xA0000000u) + " " + headers);
}

// One case for the header text; `expected` is the full text AddRequestHeaders should receive.
struct HeaderCase {
  const char* name;
  const char* extraHeaders;
  const char* cookies;  // nullptr: left out
  const char* expected;
};

class RequestHeaderCases : public HttpAccessSteps,
                           public ::testing::WithParamInterface<HeaderCase> {};

// Cookies are passed by pointer, so a null pointer in the case means the field stays unset, while
// "" sets it to an empty text.
TEST_P(RequestHeaderCases, BuildTheHeaderText) {
  HttpAccessArguments arguments;
  arguments.url = Text("http://shop.example/");
  arguments.extraHeaders = Text::Raw(GetParam().extraHeaders);
  Text cookies = Text::Raw(GetParam().cookies ? GetParam().cookies : "");
  if (GetParam().cookies) arguments.cookies = &cookies;
  Run(arguments);
  const std::string values = transport.ValuesOf("AddRequestHeaders");
  // Skips the first three space-separated values (handle, length, flag) and keeps the rest. The
  // search starts at 2 because the one-digit handle and its space fill positions 0 and 1.
  EXPECT_EQ(values.substr(values.find(' ', values.find(' ', 2) + 1) + 1), GetParam().expected);
}

// The default lines without User-Agent, so cases that replace only the agent can put their own
// agent line first.
constexpr const char* kAllButAgent =
    "Accept: text/html, application/xhtml+xml, */*\r\nAccept-Encoding: gbk, GB2312\r\n"
    "Accept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded\r\nCache-Control: "
    "no-cache\r\n";
// These strings must be defined above the instantiation because their c_str() pointers are taken
// when the parameter list is built during static initialisation, and they must outlive the tests.
const std::string kAllDefaults =
    std::string(
        "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n") +
    kAllButAgent;
// A lower-case user-agent line from the caller replaces the default one, so the caller's line is
// followed only by the other defaults.
const std::string kLowerCaseAgent = std::string("user-agent: probe\r\n") + kAllButAgent;
// A lower-case content-type does not remove the default Content-Type, so both are sent.
const std::string kLowerCaseType = "content-type: text/plain\r\n" + kAllDefaults;
// A caller text without a trailing CRLF is not given one, so the first default line runs straight
// on after it.
const std::string kRunOn = "X-Probe: 1" + kAllDefaults;
// Supplied cookies become a Cookie line after all the defaults.
const std::string kWithCookies = kAllDefaults + "Cookie: a=1; b=2\r\n";
// When the caller's text already has a Cookie line, the supplied cookies are not added.
const std::string kOwnCookieLine = "Cookie: mine=1\r\n" + kAllDefaults;

INSTANTIATE_TEST_SUITE_P(
    HttpAccessSteps, RequestHeaderCases,
    ::testing::Values(HeaderCase{"UserAgentInLowerCaseSuppressesTheDefault",
                                 "user-agent: probe\r\n", nullptr, kLowerCaseAgent.c_str()},
                      HeaderCase{"ContentTypeInLowerCaseDoesNot", "content-type: text/plain\r\n",
                                 nullptr, kLowerCaseType.c_str()},
                      HeaderCase{"DefaultsFollowACallerTextWithoutLineEnd", "X-Probe: 1", nullptr,
                                 kRunOn.c_str()},
                      HeaderCase{"CookiesGoLast", "", "a=1; b=2", kWithCookies.c_str()},
                      HeaderCase{"ACallerCookieLineWins", "Cookie: mine=1\r\n", "a=1; b=2",
                                 kOwnCookieLine.c_str()},
                      HeaderCase{"SuppliedEmptyCookiesSendNoLine", "", "", kAllDefaults.c_str()}),
    [](const auto& info) { return std::string(info.param.name); });

// One case checks a single operation. `expected` lists every call's values in order, so an empty
// list asserts the operation was never called.
struct ValueCase {
  const char* name;
  HttpAccessArguments arguments;
  const char* operation;
  std::vector<std::string> expected;  // the values of each call of the operation
};

// Builds arguments from a URL plus an optional edit; an empty std::function leaves the other
// defaults in place.
HttpAccessArguments With(const char* url,
                         const std::function<void(HttpAccessArguments&)>& change = {}) {
  HttpAccessArguments arguments;
  arguments.url = Text::Raw(url);
  if (change) change(arguments);
  return arguments;
}

class PassedValues : public HttpAccessSteps, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(PassedValues, ReachTheTransport) {
  Run(GetParam().arguments);
  EXPECT_EQ(transport.AllValuesOf(GetParam().operation), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    HttpAccessSteps, PassedValues,
    ::testing::Values(
        ValueCase{"Post",
                  With("http://h/p",
                       [](auto& a) {
                         // Method 1 gives POST, 2 HEAD and 3 PUT; the cases with 5 and -1 show
                         // that other values fall back to GET.
                         a.method = 1;
                         a.postData = Text("q=1&r=2");
                       }),
                  "OpenRequest",
                  {"2 POST /p 0"}},
        ValueCase{"Head",
                  With("http://h/p", [](auto& a) { a.method = 2; }),
                  "OpenRequest",
                  {"2 HEAD /p 0"}},
        ValueCase{"Put",
                  With("http://h/p", [](auto& a) { a.method = 3; }),
                  "OpenRequest",
                  {"2 PUT /p 0"}},
        ValueCase{"MethodFiveIsGet",
                  With("http://h/p", [](auto& a) { a.method = 5; }),
                  "OpenRequest",
                  {"2 GET /p 0"}},
        ValueCase{"MethodMinusOneIsGet",
                  With("http://h/p", [](auto& a) { a.method = -1; }),
                  "OpenRequest",
                  {"2 GET /p 0"}},
        ValueCase{"BodyBytesAndLength",
                  With("http://h/p",
                       [](auto& a) {
                         // The body is logged quoted, then its length twice: "q=1&r=2" is 7 bytes.
                         a.method = 1;
                         a.postData = Text("q=1&r=2");
                       }),
                  "SendRequest",
                  {"3 'q=1&r=2' 7 7"}},
        ValueCase{
            "NoPathMeansSlashWithoutQuery", With("http://h?x=1"), "OpenRequest", {"2 GET / 0"}},
        ValueCase{
            "SecureUrl", With("https://h/a/b?c=d"), "OpenRequest", {"2 GET /a/b?c=d 8388608"}},
        ValueCase{"SecurePort", With("https://h/"), "Connect", {"1 h 443"}},
        ValueCase{"ExplicitPort", With("http://h:8080/"), "Connect", {"1 h 8080"}},
        ValueCase{"ProxyForPlainHttp",
                  With("http://h/", [](auto& a) { a.proxy = Text("p:3128"); }),
                  "Open",
                  {"3 'http=p:3128' 0"}},
        ValueCase{"ProxyForHttps",
                  With("https://h/", [](auto& a) { a.proxy = Text("p:3128"); }),
                  "Open",
                  {"3 'p:3128' 0"}},
        ValueCase{"ZeroTimeout",
                  With("http://h/", [](auto& a) { a.timeoutSeconds = 0; }),
                  "SetTimeouts",
                  {"3 30000 30000 30000 30000"}},
        ValueCase{"NegativeTimeout",
                  With("http://h/", [](auto& a) { a.timeoutSeconds = -3; }),
                  "SetTimeouts",
                  {"3 30000 30000 30000 30000"}},
        ValueCase{"FiveSeconds",
                  With("http://h/", [](auto& a) { a.timeoutSeconds = 5; }),
                  "SetTimeouts",
                  {"3 5000 5000 5000 5000"}},
        ValueCase{"HugeTimeoutStaysInRange",
                  With("http://h/", [](auto& a) { a.timeoutSeconds = 3'000'000; }),
                  "SetTimeouts",
                  {"3 2147483647 2147483647 2147483647 2147483647"}},
        ValueCase{"ServerAndProxyCredentials",
                  With("http://h/",
                       [](auto& a) {
                         // Server credentials are logged with 0 and proxy credentials with 1 as
                         // their second value, server first. The next case shows a user name
                         // without a password sets none.
                         a.userName = Text("u");
                         a.password = Text("pw");
                         a.proxyUserName = Text("pu");
                         a.proxyPassword = Text("ppw");
                       }),
                  "SetCredentials",
                  {"3 0 1 u pw", "3 1 1 pu ppw"}},
        ValueCase{"UserNameWithoutPasswordSetsNoCredentials",
                  With("http://h/", [](auto& a) { a.userName = Text("u"); }),
                  "SetCredentials",
                  {}},
        ValueCase{"NoRedirect",
                  With("http://h/", [](auto& a) { a.noRedirect = true; }),
                  "SetOption",
                  {"3 63 1", "3 63 2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With cookies supplied, even empty ones, the single SetOption call carries 79, and the 63 call
// seen in the plain GET is absent.
TEST_F(HttpAccessSteps, SuppliedCookiesSetOptionSeventyNine) {
  HttpAccessArguments arguments;
  arguments.url = Text("http://h/");
  Text cookies;
  arguments.cookies = &cookies;
  Run(arguments);
  EXPECT_EQ(transport.AllValuesOf("SetOption"), std::vector<std::string>{"3 79 1"});
}

// With no URL, CrackUrl gets an empty string and length 0. The status text is stored in code page
// 936, hence the conversion of the expected message.
TEST_F(HttpAccessSteps, AnEmptyUrlFailsToBeParsed) {
  HttpAccessArguments arguments;
  Text status;
  arguments.statusText = &status;
  EXPECT_TRUE(Run(arguments).empty());
  EXPECT_EQ(status, platform::Cp936(u8"701 解析URL地址失败!"));
  EXPECT_EQ(transport.ValuesOf("CrackUrl"), " 0 0");
}

// `call` picks which call of `operation` fails, so repeated operations can fail on their second
// call. `handlesOpen` counts the handles already open at that point, and `dispatchOnExit` says
// whether a dispatch follows the closes.
struct FailureCase {
  const char* operation;
  int call;
  HttpFailure failure;
  int handlesOpen;
  bool dispatchOnExit;
};

class StepFailures : public HttpAccessSteps, public ::testing::WithParamInterface<FailureCase> {};

// Each output starts as "kept" so any write by the failing run shows up. Cookies, credentials and
// noRedirect are all set so that SetCredentials and both SetOption calls happen and can be made to
// fail.
TEST_P(StepFailures, CloseWhatIsOpenAndLeaveTheOutputsAlone) {
  const FailureCase& step = GetParam();
  transport.Fail(step.operation, step.call);
  Text cookies("kept=1"), responseCookies("kept"), responseHeaders("kept"), location("kept"),
      status("kept");
  Bytes body(std::string("kept"));
  HttpAccessArguments arguments;
  arguments.url = Text("http://h/p");
  arguments.cookies = &cookies;
  arguments.responseCookies = &responseCookies;
  arguments.responseHeaders = &responseHeaders;
  arguments.noRedirect = true;
  arguments.userName = Text("u");
  arguments.password = Text("p");
  arguments.proxyUserName = Text("pu");
  arguments.proxyPassword = Text("pp");
  arguments.location = &location;
  arguments.statusText = &status;
  arguments.responseBody = &body;

  EXPECT_TRUE(Run(arguments).empty());

  EXPECT_EQ(status, FailureText(step.failure));
  for (const Text* kept : {&responseCookies, &responseHeaders, &location})
    EXPECT_EQ(*kept, Text("kept"));
  EXPECT_EQ(cookies, Text("kept=1"));
  EXPECT_EQ(body, Bytes(std::string("kept")));
  const std::vector<std::string> operations = transport.Operations();
  const std::size_t failedAt = transport.IndexOf(step.operation, step.call);
  // Asserted rather than expected, because slicing from an index past the end would be undefined.
  ASSERT_LT(failedAt, operations.size());
  // Everything after the failed call must be just the closes and the optional dispatch, with no
  // further transport work.
  const std::vector<std::string> after(operations.begin() + failedAt + 1, operations.end());
  std::vector<std::string> expected(step.handlesOpen, "CloseHandle");
  if (step.dispatchOnExit) expected.push_back("dispatch");
  EXPECT_EQ(after, expected);
  const std::vector<std::string> closeOrder = {"3", "2", "1"};
  // The closed handles are the last `handlesOpen` entries of 3, 2, 1. For example, a failing
  // OpenRequest leaves 2 open and closes "2" then "1".
  EXPECT_EQ(transport.AllValuesOf("CloseHandle"),
            std::vector<std::string>(closeOrder.end() - step.handlesOpen, closeOrder.end()));
}

INSTANTIATE_TEST_SUITE_P(
    HttpAccessSteps, StepFailures,
    ::testing::Values(FailureCase{"CheckPlatform", 1, HttpFailure::NoPlatform, 0, false},
                      FailureCase{"CrackUrl", 1, HttpFailure::BadUrl, 0, true},
                      FailureCase{"Open", 1, HttpFailure::NoSession, 0, true},
                      FailureCase{"Connect", 1, HttpFailure::NoConnection, 1, true},
                      FailureCase{"OpenRequest", 1, HttpFailure::NoRequest, 2, true},
                      FailureCase{"SetTimeouts", 1, HttpFailure::TimeoutsRefused, 3, true},
                      FailureCase{"SetCredentials", 1, HttpFailure::CredentialsRefused, 3, false},
                      FailureCase{"SetCredentials", 2, HttpFailure::CredentialsRefused, 3, false},
                      FailureCase{"SetOption", 1, HttpFailure::CookieOptionRefused, 3, false},
                      FailureCase{"SetOption", 2, HttpFailure::RedirectOptionRefused, 3, false},
                      FailureCase{"AddRequestHeaders", 1, HttpFailure::HeadersRefused, 3, true},
                      FailureCase{"SendRequest", 1, HttpFailure::SendFailed, 3, true},
                      FailureCase{"ReceiveResponse", 1, HttpFailure::NoResponse, 3, true}),
    [](const auto& info) {
      // The operation name alone repeats (SetCredentials, SetOption), so the call number and the
      // failure code are added to keep test names unique.
      return std::to_string(static_cast<int>(info.param.failure)) + "_" + info.param.operation +
             std::to_string(info.param.call);
    });

// The second ReadData fails after the first has returned "<html>". The part already read is
// returned and stored, and the status comes from the header block read afterwards.
TEST_F(HttpAccessSteps, AReadFailureKeepsThePiecesBeforeIt) {
  transport.Fail("ReadData", 2);
  Text status;
  Bytes body;
  HttpAccessArguments arguments;
  arguments.url = Text("http://h/");
  arguments.statusText = &status;
  arguments.responseBody = &body;
  EXPECT_EQ(Run(arguments), Text("<html>"));
  EXPECT_EQ(body, Bytes(std::string("<html>")));
  EXPECT_EQ(status, Text("200 OK"));  // the header block was read after all
}

// When the header block can't be read either, the read failure becomes the status. The partial
// body is not written and nothing is returned.
TEST_F(HttpAccessSteps, AReadFailureShowsWhenTheHeadersCannotBeReadEither) {
  transport.Fail("ReadData", 2);
  transport.Fail("QueryHeaders", 2);
  Text status;
  Bytes body(std::string("kept"));
  HttpAccessArguments arguments;
  arguments.url = Text("http://h/");
  arguments.statusText = &status;
  arguments.responseBody = &body;
  EXPECT_TRUE(Run(arguments).empty());
  EXPECT_EQ(status, platform::Cp936(u8"713 读取数据失败!"));
  EXPECT_EQ(body, Bytes(std::string("kept")));
}

// A failing second QueryHeaders writes no output at all, not even the status, yet the run still
// finishes with a dispatch.
TEST_F(HttpAccessSteps, AFailedHeaderReadReturnsNothingAndWritesNothing) {
  transport.Fail("QueryHeaders", 2);
  Text status("kept"), headers("kept");
  Bytes body(std::string("kept"));
  HttpAccessArguments arguments;
  arguments.url = Text("http://h/");
  arguments.statusText = &status;
  arguments.responseHeaders = &headers;
  arguments.responseBody = &body;
  EXPECT_TRUE(Run(arguments).empty());
  EXPECT_EQ(status, Text("kept"));
  EXPECT_EQ(headers, Text("kept"));
  EXPECT_EQ(body, Bytes(std::string("kept")));
  EXPECT_EQ(transport.Operations().back(), "dispatch");
}

// The counter is read inside the dispatch callback. It is 1 for the three header-line dispatches,
// 2 during decoding where a nested initialisation is active, and 1 again at exit. It is back to
// the starting count once HttpAccess returns.
TEST_F(HttpAccessSteps, ComInitialisationsPairUpAndNestDuringDecoding) {
  const int before = platform::ComInitializationCount();
  std::vector<int> seen;
  HttpAccessArguments arguments;
  arguments.url = Text("http://h/");
  HttpAccess(arguments, transport,
             [&] { seen.push_back(platform::ComInitializationCount() - before); });
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 2, 1}));  // header lines, decoding, way out
  EXPECT_EQ(platform::ComInitializationCount(), before);
}

}  // namespace
}  // namespace veltrano
