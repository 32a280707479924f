/*
 * These tests check text operations on code page 936 bytes, where a byte of 0x80 or above leads a
 * two-byte character or a four-byte GB18030 form. Each operation compares whole characters, so a
 * byte pair that straddles two characters is never matched, split or removed. Random texts built
 * from atoms are checked against plain walks done one character at a time, with fixed seeds so any
 * failure repeats.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/random_texts.h"
#include "text/primitives.h"

namespace veltrano {
namespace {

// Wraps a literal as a view of its bytes as they stand, without any conversion.
TextView Raw(const char* bytes) {
  return TextView::Raw(bytes);
}

// Copies each piece into a std::string so that the result can be compared with a plain vector.
std::vector<std::string> Pieces(TextView text, TextView separator) {
  std::vector<std::string> pieces;
  for (TextView piece : Split(text, separator)) pieces.emplace_back(piece.raw());
  return pieces;
}

// start and expected are 1-based byte positions, and -1 means not found. A start below 1 searches
// from the beginning, so -4 finds "bc" at 2.
struct FindCase {
  const char* text;
  const char* what;
  long start;
  Case rule;
  long expected;
};

class FindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTest, GivesTheFirstPositionOnACharacterBoundary) {
  const FindCase& c = GetParam();
  EXPECT_EQ(Find(Raw(c.text), Raw(c.what), c.start, c.rule), c.expected)
      << "text '" << c.text << "' what '" << c.what << "' start " << c.start;
}

// For "abcabc" and "bc" from 3, the search skips the "bc" at 2 and finds the next at 5. A start of
// 4 in "abc" lies past the end, so the result is -1. In "\x81Aa", 0x81 takes 'A' as its trail
// byte, so the first lone 'a' is at 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTest,
    ::testing::Values(
        FindCase{"abcabc", "bc", 1, Case::Significant, 2},
        FindCase{"abcabc", "bc", 3, Case::Significant, 5},
        FindCase{"abcabc", "bc", 0, Case::Significant, 2},
        FindCase{"abcabc", "bc", -4, Case::Significant, 2},
        FindCase{"abcabc", "x", 1, Case::Significant, -1},
        FindCase{"abc", "c", 4, Case::Significant, -1},
        FindCase{"ABC", "bc", 1, Case::Significant, -1}, FindCase{"ABC", "bc", 1, Case::Ignored, 2},
        // An empty pattern is found at 1 whenever something is left to search.
        FindCase{"abc", "", 1, Case::Significant, 1}, FindCase{"abc", "", 3, Case::Significant, 1},
        FindCase{"abc", "", 4, Case::Significant, -1}, FindCase{"", "", 1, Case::Significant, -1},
        // "\xB1\xEA\xCC\xE2" is two characters; "\xEA\xCC" straddles them and is not found.
        FindCase{"\xB1\xEA\xCC\xE2", "\xEA\xCC", 1, Case::Significant, -1},
        FindCase{"\xB1\xEA\xCC\xE2", "\xCC\xE2", 1, Case::Significant, 3},
        // A trail byte that looks like an ASCII letter is neither matched nor folded.
        FindCase{"\x81"
                 "Aa",
                 "a", 1, Case::Significant, 3},
        FindCase{"\x81"
                 "Aa",
                 "A", 1, Case::Ignored, 3},
        FindCase{"x\x81"
                 "A",
                 "\x81"
                 "a",
                 1, Case::Ignored, -1},
        // A four-byte GB18030 form holds digits, which are its trail bytes.
        FindCase{"\x94\x39\xFC\x36", "9", 1, Case::Significant, -1},
        FindCase{"\x94\x39\xFC\x36"
                 "9",
                 "9", 1, Case::Significant, 5}));

// The pieces are found by scanning whole characters for the separator.
TEST(Split, KeepsInnerEmptyPiecesButNoEmptyLastOne) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(Pieces(Raw(""), Raw("\r\n")), Lines{});
  EXPECT_EQ(Pieces(Raw("a"), Raw("\r\n")), Lines{"a"});
  // A trailing separator adds no empty last piece, and an empty text gives no piece at all.
  EXPECT_EQ(Pieces(Raw("a\r\n"), Raw("\r\n")), Lines{"a"});
  EXPECT_EQ(Pieces(Raw("\r\n"), Raw("\r\n")), Lines{""});
  EXPECT_EQ(Pieces(Raw("a\r\n\r\nb"), Raw("\r\n")), (Lines{"a", "", "b"}));
  // A leading separator gives an empty first piece.
  EXPECT_EQ(Pieces(Raw(";a;"), Raw(";")), (Lines{"", "a"}));
  // The first \r is not part of a separator, so it stays with "a".
  EXPECT_EQ(Pieces(Raw("a\r\r\nb\n"), Raw("\r\n")), (Lines{"a\r", "b\n"}));
  // A separator byte inside a double-byte character does not split it.
  EXPECT_EQ(Pieces(Raw("\x81;;b"), Raw(";")), (Lines{"\x81;", "b"}));
}

// A plain reference: walk character by character and cut where the separator begins.
TEST(Split, AgreesWithACharacterWalkOnRandomTexts) {
  // Separators that begin with a lead byte, a trail byte or a byte that can be either.
  const std::vector<std::string> separators{"\r\n", ";",        "\r",  "\xB1\xEA",
                                            "\xEA", "\xEA\xB1", "a\r", "\r\n\r\n"};
  // Lone lead bytes, and a lead byte before \r, shift where characters begin; the four-byte form
  // hides digits among its bytes.
  const std::vector<std::string> atoms{"a",
                                       ";",
                                       "\r",
                                       "\n",
                                       "\r\n",
                                       "\x81",
                                       "\xB1\xEA",
                                       "\xEA",
                                       "\xB1",
                                       "\xB1\r",
                                       "\x94\x39\xFC\x36"};
  // The fixed seed replays the same 20000 texts on every run.
  std::mt19937 random(936);
  for (int round = 0; round < 20000; ++round) {
    const std::string text = testing::RandomText(atoms, 24, random);
    const std::string& separator = separators[random() % separators.size()];
    ASSERT_EQ(Pieces(TextView::Raw(text), TextView::Raw(separator)),
              testing::ReferencePieces(text, separator))
        << ::testing::PrintToString(text) << " split at " << ::testing::PrintToString(separator);
  }
}

// After each replacement, the scan resumes past the matched text, so "aaa" gives "ba".
TEST(ReplaceAll, WorksLeftToRightWithoutOverlapsOrRescanning) {
  EXPECT_EQ(ReplaceAll(Raw("aaaa"), Raw("aa"), Raw("b")).raw(), "bb");
  EXPECT_EQ(ReplaceAll(Raw("aaa"), Raw("aa"), Raw("b")).raw(), "ba");
  EXPECT_EQ(RemoveAll(Raw("a--b--"), Raw("-")).raw(), "ab");
  EXPECT_EQ(RemoveAll(Raw("x-a-y"), Raw("-a-")).raw(), "xy");
  // In "--a--", the middle "-a-" is removed once, leaving one dash from each side.
  EXPECT_EQ(RemoveAll(Raw("--a--"), Raw("-a-")).raw(), "--");
  // With Case::Ignored, the match ignores case, but the replacement is written exactly as given.
  EXPECT_EQ(ReplaceAll(Raw("set-COOKIE: x; SET-cookie"), Raw("Set-Cookie"), Raw("Set-Cookie"),
                       Case::Ignored)
                .raw(),
            "Set-Cookie: x; Set-Cookie");
  // An empty pattern leaves the text unchanged.
  EXPECT_EQ(ReplaceAll(Raw("abc"), Raw(""), Raw("x")).raw(), "abc");
  EXPECT_EQ(RemoveAll(Raw("\xB1\xEA\xCC\xE2"), Raw("\xEA\xCC")).raw(), "\xB1\xEA\xCC\xE2");
}

// Only ' ' and the full-width space A1 A1 are trimmed; tabs and line ends stay.
TEST(TrimSpaces, RemovesHalfAndFullWidthSpacesAtBothEndsOnly) {
  EXPECT_EQ(TrimSpaces(Raw("  12 34 ")).raw(), "12 34");
  EXPECT_EQ(TrimSpaces(Raw("\xA1\xA1 123\xA1\xA1")).raw(), "123");
  EXPECT_EQ(TrimSpaces(Raw("\t123\r\n")).raw(), "\t123\r\n");
  // A text made of spaces trims to empty.
  EXPECT_EQ(TrimSpaces(Raw("   ")).raw(), "");
  EXPECT_EQ(TrimSpaces(Raw("")).raw(), "");
  // "\xB0\xA1" ends in A1 and "\xA1\xA1" then is not a full-width space.
  EXPECT_EQ(TrimSpaces(Raw("\xB0\xA1\xA1")).raw(), "\xB0\xA1\xA1");
}

TEST(RemoveSpaces, RemovesEverySpaceButNoOtherWhiteSpace) {
  EXPECT_EQ(RemoveSpaces(Raw(" a = x y;\xA1\xA1 b\t")).raw(), "a=xy;b\t");
  // B0 A1 is one character, so only the A1 A1 after it is a full-width space and is removed.
  EXPECT_EQ(RemoveSpaces(Raw("\xB0\xA1\xA1\xA1")).raw(), "\xB0\xA1");
}

TEST(TextTypes, ATextEndsAtItsFirstZeroByte) {
  // Bytes keeps all five bytes. Text::Of and concatenation stop at the first zero byte, so each
  // yields only what comes before it.
  const Bytes bytes(std::string("ab\0cd", 5));
  EXPECT_EQ(bytes.size(), 5u);
  EXPECT_EQ(Text::Of(bytes).raw(), "ab");
  EXPECT_EQ((Text("x") + TextView::Raw(std::string_view("y\0z", 3))).raw(), "xy");
}

}  // namespace
}  // namespace veltrano
