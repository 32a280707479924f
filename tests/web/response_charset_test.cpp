// Pages that declare their charset, fetched from a loopback server: which are decoded,
// and what the text becomes in code page 936.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <unicode/ucnv.h>
#include <unicode/uenum.h>
#endif

#include <string>

#include "platform/charset_stream.h"
#include "platform/curl_http_transport.h"
#include "platform/stored_text.h"
#include "tests/support/loopback_server.h"
#include "tests/support/print_text.h"
#include "web/http_access.h"

namespace veltrano {
namespace {

using platform::Cp936;

struct CharsetCase {
  const char* name;
  std::string page;    // the bytes served
  std::u8string text;  // the text expected, in UTF-8; empty: the page bytes unchanged
};

class DeclaredCharsets : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(DeclaredCharsets, DecideTheText) {
  testing::LoopbackServer server;
  server.server().Get("/page", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(GetParam().page, "text/html");
  });
  server.Start();
  platform::CurlHttpTransport transport;
  Bytes body;
  HttpAccessArguments arguments;
  arguments.url = Text::Raw(server.Url("/page"));
  arguments.responseBody = &body;
  const Text text = HttpAccess(arguments, transport, [] {});
  EXPECT_EQ(body, Bytes(GetParam().page));
  EXPECT_EQ(text, GetParam().text.empty() ? Text::Raw(GetParam().page) : Cp936(GetParam().text));
}

const std::string kMetaUtf8 = "<meta charset=\"utf-8\">";
const std::string kPadding(1100, ' ');

INSTANTIATE_TEST_SUITE_P(
    HttpAccess, DeclaredCharsets,
    ::testing::Values(
        // A character outside code page 936 becomes "?".
        CharsetCase{"Utf8", kMetaUtf8 + "\xE4\xBB\xB7\xE6\xA0\xBC\xE2\x82\xAC\xF0\x9F\x98\x80",
                    u8"<meta charset=\"utf-8\">价格€?"},
        CharsetCase{"Big5", "<meta content=\"text/html; charset=big5\">\xA4\xA4\xA4\xE5",
                    u8"<meta content=\"text/html; charset=big5\">中文"},
        CharsetCase{"ShiftJis", "<meta charset='shift_jis'>\x93\xFA\x96\x7B",
                    u8"<meta charset='shift_jis'>日本"},
        // Capitals are decoded: a lead byte without its trail byte becomes "?".
        CharsetCase{"GbkInCapitals", "<META CHARSET=GBK>\xD6\xD0\x81 x",
                    u8"<META CHARSET=GBK>中? x"},
        CharsetCase{"GbkInLowerCaseStaysAsReceived", "<meta charset=gbk>\xD6\xD0\x81 x", u8""},
        CharsetCase{"Gb2312StaysAsReceived", "<meta charset=gb2312>\x80\xD6\xD0", u8""},
        CharsetCase{"UnknownCharsetStaysAsReceived", "<meta charset=x-no-such-set>\xD6\xD0\xFF\xFF",
                    u8""},
        CharsetCase{"NoDeclaration", "<p>\xD6\xD0</p>", u8""},
        CharsetCase{"DeclarationPastTheFirst1024Bytes", kPadding + kMetaUtf8 + "\xE4\xBB\xB7",
                    u8""},
        CharsetCase{"EmptyBody", "", u8""}),
    [](const auto& info) { return std::string(info.param.name); });

// A page may name its charset by any name of ICU's table of converters and their aliases.
// ICU 72 with all its data, as Debian builds it, reads text in 1233 of the table's 1666
// names (counted with Debian's ICU, the source the Windows ICU is built from); the table
// also names converters that its data leaves out. The Windows program ships ICU's data
// cut down to the converters and the table: a converter or alias cut too many reads fewer
// names. The Linux program reads with Debian's whole data, where the count would check
// only the machine.
#ifdef _WIN32
TEST(CharsetNames, EveryNameThatIcuReadsWithAllItsDataIsRead) {
  constexpr int kNamesRead = 1233;
  UErrorCode status = U_ZERO_ERROR;
  UEnumeration* converters = ucnv_openAllNames(&status);
  ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  int namesRead = 0;
  std::string unread;
  while (const char* converter = uenum_next(converters, nullptr, &status)) {
    const int aliases = ucnv_countAliases(converter, &status);
    for (int i = 0; i < aliases; ++i) {
      const char* name = ucnv_getAlias(converter, static_cast<uint16_t>(i), &status);
      if (platform::ReadTextInCharset("abc", name)) {
        ++namesRead;
      } else if (i == 0) {
        unread += std::string(" ") + converter;
      }
    }
  }
  uenum_close(converters);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  EXPECT_EQ(namesRead, kNamesRead) << "converters that read no text:" << unread;
}
#endif

}  // namespace
}  // namespace veltrano
