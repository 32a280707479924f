#include "store/deduplicate.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/random_texts.h"

namespace veltrano {
namespace {

std::string Dedup(const std::string& text) {
  return DeduplicateLines(TextView::Raw(text)).editText->raw();
}

struct DedupCase {
  const char* before;
  const char* after;
};

class DeduplicateTest : public ::testing::TestWithParam<DedupCase> {};

TEST_P(DeduplicateTest, KeepsTheFirstOfEqualLinesAndNothingElseChanges) {
  EXPECT_EQ(Dedup(GetParam().before), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeduplicateTest,
    ::testing::Values(
        DedupCase{"a\r\nb\r\na", "a\r\nb\r\n"},
        DedupCase{"b\r\na\r\nb\r\nd\r\na", "b\r\na\r\nd\r\n"},
        DedupCase{"a\r\n\r\nb\r\n\r\nd", "a\r\n\r\nb\r\nd\r\n"}, DedupCase{"a", "a\r\n"},
        DedupCase{"A\r\na", "A\r\na\r\n"}, DedupCase{"a \r\na", "a \r\na\r\n"},
        DedupCase{"a\r\nb\r\na\r\n", "a\r\nb\r\n"}, DedupCase{"\r\n\r\n", "\r\n"},
        DedupCase{"\r\na", "\r\na\r\n"}, DedupCase{"", ""},
        // Hyphens are part of a line like any other character.
        DedupCase{"x\r\n-x", "x\r\n-x\r\n"}, DedupCase{"-\r\n--", "-\r\n--\r\n"},
        DedupCase{"x\r\n--x--\r\nx", "x\r\n--x--\r\n"},
        DedupCase{"a----------b", "a----------b\r\n"}, DedupCase{"----------", "----------\r\n"},
        DedupCase{"---------------", "---------------\r\n"},
        // A loaded record keeps its 51-hyphen rules.
        DedupCase{"\r\n\r\nstamp---------------------------------------------------\r\nabc\r\nabc",
                  "\r\nstamp---------------------------------------------------\r\nabc\r\n"},
        // Lines differ by their code page 936 bytes, CR or LF alone included.
        DedupCase{"\xB1\xEA\r\n\xB1\xEA\r\na\rb\r\na\nb", "\xB1\xEA\r\na\rb\r\na\nb\r\n"}));

// A plain reference: split by walking the characters, keep what a set has not seen.
std::string Reference(const std::string& text) {
  std::set<std::string> seen;
  std::string result;
  for (const std::string& line : testing::ReferencePieces(text, "\r\n")) {
    if (seen.insert(line).second) result += line + "\r\n";
  }
  return result;
}

TEST(Deduplicate, AgreesWithAPlainReferenceOnRandomTexts) {
  const std::vector<std::string> atoms{"a",        "b",        "-",      " ",
                                       "\r\n",     "\r\n",     "\r",     "\n",
                                       "\xB1\xEA", "\xA1\xA1", "\x81\r", "\x94\x39\xFC\x36",
                                       "\xB0\x2D"};
  std::mt19937 random(20241213);
  for (int round = 0; round < 2000; ++round) {
    const std::string text = testing::RandomText(atoms, 40, random);
    ASSERT_EQ(Dedup(text), Reference(text)) << ::testing::PrintToString(text);
  }
}

TEST(Deduplicate, AgreesWithThePlainReferenceOnManyShortLines) {
  // More lines than go through together, and more different ones than the first table
  // holds, so that it grows while lines wait in a group.
  std::mt19937 random(936);
  for (int round = 0; round < 50; ++round) {
    std::string text;
    for (int line = 0; line < 600; ++line) text += std::to_string(random() % 300) + "\r\n";
    ASSERT_EQ(Dedup(text), Reference(text)) << ::testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace veltrano
