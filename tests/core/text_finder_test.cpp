// TextFinder against a plain reference on random texts: whole characters, letters in
// either case, no overlaps, hits counted as they are visited.

#include "text/text_finder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/random_texts.h"

namespace veltrano {
namespace {

std::size_t CharLength(const std::string& text, std::size_t at) {
  return static_cast<unsigned char>(text[at]) >= 0x80 && at + 1 < text.size() ? 2 : 1;
}

// One character as the rule compares it: an ASCII letter, or the trail byte of a
// full-width one (A3 C1 to A3 DA, A3 E1 to A3 FA), in lower case when case is ignored.
std::string Folded(std::string character, Case rule) {
  if (rule == Case::Significant) return character;
  const auto lower = [](char byte) { return static_cast<char>(byte | 0x20); };
  if (character.size() == 1 && std::isalpha(static_cast<unsigned char>(character[0])))
    character[0] = lower(character[0]);
  const auto trail = static_cast<unsigned char>(character.size() == 2 ? character[1] | 0x20 : 0);
  if (character.size() == 2 && character[0] == '\xA3' && trail >= 0xE1 && trail <= 0xFA)
    character[1] = lower(character[1]);
  return character;
}

// The hits that begin before `to`, found by walking the text one character at a time
// and comparing the characters ahead with the searched ones.
std::vector<std::size_t> ReferenceHits(const std::string& text, const std::string& what, Case rule,
                                       std::size_t to) {
  std::vector<std::size_t> hits;
  for (std::size_t at = 0; at < text.size() && at < to;) {
    std::size_t in = at, of = 0;
    while (of < what.size() && in < text.size()) {
      const std::size_t length = CharLength(text, in), wanted = CharLength(what, of);
      if (Folded(text.substr(in, length), rule) != Folded(what.substr(of, wanted), rule)) break;
      in += length;
      of += wanted;
    }
    if (of == what.size()) {
      hits.push_back(at);
      at = in;
    } else {
      at += CharLength(text, at);
    }
  }
  return hits;
}

TEST(TextFinder, AgreesWithACharacterWalkOnRandomTexts) {
  // Letters of both widths and cases, the last letters and the characters just past
  // either end of each range (@ [ ` { and their full-width forms), which differ from a
  // letter by the case bit too, 纳 (C4 C9) that 的上 (B5 C4 C9 CF) holds across two
  // characters, a trail byte that is a letter, a lone lead byte, line ends.
  const std::vector<std::string> atoms{
      "a",        "A",        "b",        "z",        "Z",        "@",        "[",
      "`",        "{",        " ",        "\r\n",     "\n",       "\xB5\xC4", "\xC9\xCF",
      "\xC4\xC9", "\xA3\xE1", "\xA3\xC1", "\xA3\xFA", "\xA3\xDA", "\xA3\xC0", "\xA3\xE0",
      "\xA3\xDB", "\xA3\xFB", "\x81\x61", "\x81",     "\xA3"};
  // Short and long (more than sixteen bytes) texts, beginning with a lead byte, a trail
  // byte or a letter.
  const std::vector<std::string> searched{"a",
                                          "aA",
                                          "\xC4\xC9",
                                          "\xC9\xCF",
                                          "a\xB5\xC4",
                                          "\xA3\xE1"
                                          "a",
                                          "\xC4\xC9 a\xA3\xC1\xC4\xC9 a\xA3\xC1\xC4\xC9 ab",
                                          "z@",
                                          "[Z",
                                          "\xA3\xFA\xA3\xC0",
                                          "\xA3\xDB\xA3\xDA"};
  std::mt19937 random(936);
  for (int round = 0; round < 20000; ++round) {
    const std::string& what = searched[random() % searched.size()];
    const Case rule = random() % 2 == 0 ? Case::Ignored : Case::Significant;
    std::vector<std::string> withHits = atoms;
    withHits.push_back(what);
    const std::string text = testing::RandomText(withHits, 300, random);
    const std::size_t to = random() % (text.size() + 2);
    const TextFinder finder(TextView::Raw(what), rule);
    std::vector<std::size_t> hits;
    finder.ForEachHit(text, 0, to, [&hits](std::size_t at) {
      hits.push_back(at);
      return true;
    });
    const std::vector<std::size_t> expected = ReferenceHits(text, what, rule, to);
    ASSERT_EQ(hits, expected) << ::testing::PrintToString(text) << " for "
                              << ::testing::PrintToString(what) << " up to " << to;
    const TextFinder::Count count = finder.CountHits(text, 0, to);
    ASSERT_EQ(count.hits, expected.size());
    EXPECT_EQ(count.next, expected.empty() ? to : std::max(to, expected.back() + what.size()));
  }
}

TEST(TextFinder, StopsWhenTheVisitSaysSo) {
  const TextFinder finder(TextView::Raw("ab"), Case::Significant);
  std::vector<std::size_t> hits;
  finder.ForEachHit("ab ab ab", 0, 8, [&hits](std::size_t at) {
    hits.push_back(at);
    return hits.size() < 2;
  });
  EXPECT_EQ(hits, (std::vector<std::size_t>{0, 3}));
}

TEST(TextFinder, TellsTrailBytesInLongRunsOfDoubleByteCharactersFromAnyStart) {
  // Runs of double-byte characters longer than the 64 bytes looked at together, few of
  // them candidates, so that a block's first byte is told by the run before it; a lone
  // lead byte or a lead byte with an ASCII trail byte shifts the pairs.
  std::vector<std::string> atoms(40, "\xB0\xA1");
  atoms.insert(atoms.end(), {"\xB5\xC4", "\xC9\xCF", "\xC4\xC9", "\x81\x61", "\x81", "a", "\n"});
  const std::vector<std::string> searched{"\xC4\xC9", "\xA1\xB0\xA1\xB0", "a\xB5\xC4", "\xA1\xB0"};
  std::mt19937 random(20);
  for (int round = 0; round < 5000; ++round) {
    const std::string& what = searched[random() % searched.size()];
    const std::string text = testing::RandomText(atoms, 600, random);
    // A character boundary at random, found by walking from the start.
    std::size_t from = 0;
    for (std::size_t steps = random() % (text.size() + 1); steps > 0 && from < text.size(); --steps)
      from += CharLength(text, from);
    const TextFinder finder(TextView::Raw(what), Case::Significant);
    std::vector<std::size_t> hits;
    finder.ForEachHit(text, from, text.size(), [&hits](std::size_t at) {
      hits.push_back(at);
      return true;
    });
    std::vector<std::size_t> expected =
        ReferenceHits(text.substr(from), what, Case::Significant, text.size());
    for (std::size_t& at : expected) at += from;
    ASSERT_EQ(hits, expected) << ::testing::PrintToString(text) << " for "
                              << ::testing::PrintToString(what) << " from " << from;
    ASSERT_EQ(finder.CountHits(text, from, text.size()).hits, expected.size());
  }
}

}  // namespace
}  // namespace veltrano
