// AnsiToWide, WideToAnsi and TextBetween.

#include <gtest/gtest.h>

#include "platform/stored_text.h"
#include "tests/support/print_text.h"
#include "web/text_between.h"
#include "web/wide_text.h"

namespace veltrano {
namespace {

using platform::Cp936;

// Builds Bytes from a sized view so embedded zero bytes are kept.
Bytes B(std::string_view bytes) {
  return Bytes(std::string(bytes));
}

// Output is UTF-16LE with a two-byte zero terminator; `true` drops it, and empty text gives no
// bytes either way.
TEST(AnsiToWide, EndsWithATwoByteTerminatorUnlessDropped) {
  EXPECT_EQ(AnsiToWide(Text("abc")), B(std::string_view("a\0b\0c\0\0\0", 8)));
  EXPECT_EQ(AnsiToWide(Text("abc"), true), B(std::string_view("a\0b\0c\0", 6)));
  EXPECT_EQ(AnsiToWide(Text()), Bytes());
  EXPECT_EQ(AnsiToWide(Text(), true), Bytes());
  // 中文: U+4E2D U+6587, two bytes a character and the terminator.
  EXPECT_EQ(AnsiToWide(Cp936(u8"中文")), B(std::string_view("\x2D\x4E\x87\x65\0\0", 6)));
}

// Conversion stops at the first zero unit, and a trailing odd byte is dropped: 5 bytes hold two
// whole units, "ab".
TEST(WideToAnsi, ConvertsUpToTheFirstZeroUnit) {
  EXPECT_EQ(WideToAnsi(Bytes()), Text());
  EXPECT_EQ(WideToAnsi(B(std::string_view("a\0b\0c\0\0\0", 8))), Text("abc"));
  EXPECT_EQ(WideToAnsi(B(std::string_view("a\0b\0c\0", 6))), Text("abc"));
  EXPECT_EQ(WideToAnsi(B(std::string_view("a\0\0\0c\0", 6))), Text("a"));
  EXPECT_EQ(WideToAnsi(B(std::string_view("a\0b\0c", 5))), Text("ab"));  // the odd byte is ignored
}

// A surrogate pair has no code page 936 form and becomes "?"; a letter with a combining mark is
// joined into the precomposed character.
TEST(WideToAnsi, ReplacesWhatCodePage936LacksAndJoinsMarks) {
  EXPECT_EQ(WideToAnsi(B(std::string_view("\x2D\x4E\x3D\xD8\x00\xDE", 6))),
            Cp936(u8"中?"));  // U+1F600
  EXPECT_EQ(WideToAnsi(B(std::string_view("a\0\x01\x03", 4))),
            Cp936(u8"á"));  // a + combining acute
  EXPECT_EQ(WideToAnsi(AnsiToWide(Cp936(u8"价格€"))), Cp936(u8"价格€"));
}

struct BetweenCase {
  const char* name;
  std::u8string text;
  std::u8string left;
  std::u8string right;
  long start;
  bool ignoreCase;
  std::u8string expected;
};

class TextBetweenCases : public ::testing::TestWithParam<BetweenCase> {};

TEST_P(TextBetweenCases, CutOutThePiece) {
  const BetweenCase& c = GetParam();
  EXPECT_EQ(TextBetween(Cp936(c.text), Cp936(c.left), Cp936(c.right), c.start, c.ignoreCase),
            Cp936(c.expected));
}

// An empty left marker means from the start of the text, an empty right marker gives nothing, and
// a start past the end gives nothing; placeholders in markers stand for double quotes.
INSTANTIATE_TEST_SUITE_P(
    TextBetween, TextBetweenCases,
    ::testing::Values(
        BetweenCase{"BothMarkers", u8"<a>价格</a>", u8"<a>", u8"</a>", 0, false, u8"价格"},
        BetweenCase{"QuotePlaceholders", u8R"(src="x.jpg" alt="y")", u8"#引号", u8"#引号", 0, false,
                    u8"x.jpg"},
        BetweenCase{"PictureMarker", u8R"(<img data-src="//p.example/a.jpg_50x50.jpg">)",
                    u8"<img data-src=#引号", u8"_50x50.jp", 0, false, u8"//p.example/a.jpg"},
        BetweenCase{"LeftMissing", u8"abc]", u8"[", u8"]", 0, false, u8""},
        BetweenCase{"RightOnlyBeforeLeft", u8"]abc[", u8"[", u8"]", 0, false, u8""},
        BetweenCase{"EmptyLeftMeansFromTheStart", u8"abc]d", u8"", u8"]", 0, false, u8"abc"},
        BetweenCase{"EmptyRightGivesNothing", u8"[abc]", u8"[", u8"", 0, false, u8""},
        BetweenCase{"EmptyText", u8"", u8"[", u8"]", 0, false, u8""},
        BetweenCase{"TouchingMarkers", u8"[]", u8"[", u8"]", 0, false, u8""},
        BetweenCase{"StartSkipsAnEarlierLeft", u8"[a][b]", u8"[", u8"]", 2, false, u8"b"},
        BetweenCase{"StartBeyondTheEnd", u8"[a]", u8"[", u8"]", 9, false, u8""},
        BetweenCase{"CaseSignificantByDefault", u8"<A>x</A>", u8"<a>", u8"</a>", 0, false, u8""},
        BetweenCase{"CaseIgnored", u8"<A>x</A>", u8"<a>", u8"</a>", 0, true, u8"x"}),
    [](const auto& info) { return std::string(info.param.name); });

// Markers are matched on character boundaries, not raw bytes, so a pair of bytes taken from two
// adjacent characters never matches.
TEST(TextBetween, AMarkerStraddlingTwoCharactersIsNotFound) {
  // 中 is D6 D0 and 文 is CE C4: "D0 CE" straddles the two characters.
  const Text text = Cp936(u8"中文]");
  const Text straddling = Text::Raw("\xD0\xCE");
  EXPECT_EQ(TextBetween(text, straddling, Text("]")), Text());
}

}  // namespace
}  // namespace veltrano
