// RegexObject: searches with the script engine's defaults, reads of matches and
// groups, replacement patterns, positions, and the empty values of every failure.

#include "web/regex_object.h"

#include <gtest/gtest.h>

#include "platform/com_initialization.h"
#include "platform/stored_text.h"
#include "tests/support/print_text.h"

namespace veltrano {
namespace {

using platform::Cp936;

// Before any search, every read gives empty text or 0.
TEST(RegexObject, ReadsBeforeAnySearchAreEmpty) {
  const RegexObject regex;
  EXPECT_EQ(regex.PatternText(), Text());
  EXPECT_EQ(regex.ReplaceMatches(Text("x")), Text());
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.MatchText(1), Text());
  EXPECT_EQ(regex.SubMatchText(1, 1), Text());
  EXPECT_EQ(regex.SubMatchCount(), 0);
}

// A valid pattern makes Search return true even when nothing matches.
TEST(RegexObject, ASearchThatFindsNothingStillRan) {
  RegexObject regex;
  EXPECT_TRUE(regex.Search(Text("(x)(y)"), Text("abc")));
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.SubMatchText(1, 1), Text());
  EXPECT_EQ(regex.SubMatchCount(), 0);
}

// A failed compile clears the earlier match and keeps no replacement, yet PatternText still gives
// the rejected pattern.
TEST(RegexObject, ARejectedPatternFailsTheSearch) {
  RegexObject regex;
  EXPECT_TRUE(regex.Search(Text("a"), Text("a")));
  EXPECT_FALSE(regex.Search(Text("(a"), Text("(a")));
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.ReplaceMatches(Text("x")), Text());
  EXPECT_EQ(regex.PatternText(), Text("(a"));
}

// With the defaults, "^ab$" matches the first and third lines regardless of case, giving two
// matches.
TEST(RegexObject, DefaultsIgnoreCaseMatchLinesAndCollectEveryMatch) {
  RegexObject regex;
  ASSERT_TRUE(regex.Search(Text("^ab$"), Text("AB\nx\naB")));
  EXPECT_EQ(regex.MatchCount(), 2);
  EXPECT_EQ(regex.MatchText(2), Text("aB"));

  // Each option below is switched off one at a time against a subject that would match under the
  // default.
  ASSERT_TRUE(regex.Search(Text("ab"), Text("AB ab"), {.caseSensitive = true}));
  EXPECT_EQ(regex.MatchCount(), 1);
  ASSERT_TRUE(regex.Search(Text("^ab$"), Text("ab\nab"), {.multiline = false}));
  EXPECT_EQ(regex.MatchCount(), 0);
  ASSERT_TRUE(regex.Search(Text("a"), Text("aaa"), {.global = false}));
  EXPECT_EQ(regex.MatchCount(), 1);
}

// With quotePlaceholder set, each placeholder in the pattern becomes a double quote before
// compiling, as PatternText shows; without it the placeholder is matched literally.
TEST(RegexObject, QuotePlaceholderOnlyWhenAskedFor) {
  RegexObject regex;
  const Text pattern = Cp936(u8"=#引号(\\w+)#引号");
  ASSERT_TRUE(regex.Search(pattern, Text("a=\"b\""), {.quotePlaceholder = true}));
  EXPECT_EQ(regex.SubMatchText(1, 1), Text("b"));
  EXPECT_EQ(regex.PatternText(), Text("=\"(\\w+)\""));
  ASSERT_TRUE(regex.Search(Cp936(u8"#引号"), Cp936(u8"写#引号")));
  EXPECT_EQ(regex.MatchText(1), Cp936(u8"#引号"));
}

// \w covers only ASCII letters, digits and underscore, so the Chinese characters fall under [^\w].
TEST(RegexObject, WordCharactersAreAscii) {
  RegexObject regex;
  ASSERT_TRUE(regex.Search(Text("\\w+"), Cp936(u8"价格abc_1文")));
  EXPECT_EQ(regex.MatchCount(), 1);
  EXPECT_EQ(regex.MatchText(1), Text("abc_1"));
  ASSERT_TRUE(regex.Search(Text("[^\\w]+"), Cp936(u8"ab价格cd")));
  EXPECT_EQ(regex.MatchText(1), Cp936(u8"价格"));
}

// "ab ab" gives two matches of three groups each; match and group indexes start at 1, and any
// index out of range gives empty text.
TEST(RegexObject, GroupsAndTheirCounts) {
  RegexObject regex;
  ASSERT_TRUE(regex.Search(Text("(a)(x)?(b)"), Text("ab ab")));
  EXPECT_EQ(regex.SubMatchCount(), 3);
  EXPECT_EQ(regex.SubMatchText(2, 3), Text("b"));
  EXPECT_EQ(regex.SubMatchText(1, 2), Text());  // took no part
  EXPECT_EQ(regex.SubMatchText(1, 4), Text());
  EXPECT_EQ(regex.SubMatchText(3, 1), Text());
  EXPECT_EQ(regex.MatchText(0), Text());
}

TEST(RegexObject, FindsTheCharsetOfAMetaTag) {
  RegexObject regex;
  ASSERT_TRUE(
      regex.Search(Text("<meta.+?charset=[^\\w]?([-\\w]+)"),
                   Text("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">")));
  EXPECT_EQ(regex.SubMatchText(1, 1), Text("gbk"));
}

struct ReplaceCase {
  const char* name;
  const char* pattern;
  const char* subject;
  SearchOptions options;
  const char* replacement;
  const char* expected;
};

class ReplaceCases : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceCases, Replace) {
  RegexObject regex;
  const ReplaceCase& c = GetParam();
  ASSERT_TRUE(regex.Search(Text::Raw(c.pattern), Text::Raw(c.subject), c.options));
  EXPECT_EQ(regex.ReplaceMatches(Text::Raw(c.replacement)), Text::Raw(c.expected));
}

// Replacement tokens: $n for a group, $& the whole match, $$ a dollar, $` and $' the text before
// and after; $0, a missing group and a bare $ stay literal. "x*" on "ab" matches empty at
// positions 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    RegexObject, ReplaceCases,
    ::testing::Values(
        ReplaceCase{"Groups", "(\\w)(\\d)", "a1 b2", {}, "$2$1", "1a 2b"},
        ReplaceCase{"WholeMatchAndDollar", "b", "abc", {}, "[$&$$]", "a[b$]c"},
        ReplaceCase{"BeforeAndAfter", "b", "abc", {}, "<$`|$'>", "a<a|c>c"},
        ReplaceCase{"UnknownPatternsStayLiteral", "(b)", "abc", {}, "$0$2$x$", "a$0$2$x$c"},
        ReplaceCase{"GroupThatTookNoPart", "(x)?b", "abc", {}, "[$1]", "a[]c"},
        ReplaceCase{"FirstOnlyWithoutGlobal", "a", "aaa", {.global = false}, "b", "baa"},
        ReplaceCase{"EmptyMatchesEverywhere", "x*", "ab", {}, "-", "-a-b-"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegexObject, PositionsAreByteOffsetsInTheSubject) {
  RegexObject regex;
  ASSERT_TRUE(regex.Search(Text("ab"), Cp936(u8"ab 价格 ab")));
  long position = 99;
  EXPECT_EQ(regex.MatchText(1, &position), Text("ab"));
  EXPECT_EQ(position, 0);
  EXPECT_EQ(regex.MatchText(2, &position), Text("ab"));
  // "ab " and 价格 in code page 936 take 3 + 4 + 1 bytes before the second "ab".
  EXPECT_EQ(position, 8);  // six UTF-16 units, eight bytes in
  ASSERT_TRUE(regex.Search(Text("x(y)"), Text("..xy")));
  EXPECT_EQ(regex.SubMatchText(1, 1, &position), Text("y"));
  EXPECT_EQ(position, 3);
  // An empty match in an empty subject reports -2 as its position rather than 0.
  ASSERT_TRUE(regex.Search(Text("a*"), Text("")));
  EXPECT_EQ(regex.MatchText(1, &position), Text());
  EXPECT_EQ(position, -2);
}

// Each object adds one to the COM initialisation count while alive and removes it when destroyed.
TEST(RegexObject, EachObjectHoldsOneComInitialisation) {
  const int before = platform::ComInitializationCount();
  {
    const RegexObject first;
    const RegexObject second;
    EXPECT_EQ(platform::ComInitializationCount(), before + 2);
  }
  EXPECT_EQ(platform::ComInitializationCount(), before);
}

}  // namespace
}  // namespace veltrano
