#include "text/text_finder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace veltrano {
namespace {

constexpr bool IsAsciiLetter(unsigned char byte) {
  return (byte | 0x20) >= 'a' && (byte | 0x20) <= 'z';
}

// Full-width Ａ to Ｚ are A3 C1 to A3 DA, ａ to ｚ A3 E1 to A3 FA: the trail bytes differ
// by 0x20 as ASCII letters do.
constexpr bool IsFullWidthLetter(unsigned char lead, unsigned char trail) {
  return lead == 0xA3 && (trail | 0x20) >= 0xE1 && (trail | 0x20) <= 0xFA;
}

// How rarely a byte of the pattern stands in notes, roughly: the rarest one is looked
// for first. Trail bytes spread over some 190 values, lead bytes crowd into fewer, and
// ASCII digits and spaces are everywhere.
int Rarity(unsigned char byte, bool trail) {
  if (trail) return 4;
  if (byte >= 0x80) return byte == 0xA1 || byte == 0xA3 ? 2 : 3;  // punctuation rows
  if (byte == ' ' || (byte >= '0' && byte <= '9')) return 0;
  return IsAsciiLetter(byte) ? 2 : 1;
}

// Sixteen bytes compared at once, with the compiler's vector types: every target of
// the program has them, and none needs intrinsics of its own.
using Lanes = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t kLanes = sizeof(Lanes);

Lanes Load(const char* at) {
  Lanes lanes;
  std::memcpy(&lanes, at, kLanes);
  return lanes;
}

template <typename Mask>
bool Any(Mask lanes) {
  std::uint64_t halves[2];
  std::memcpy(halves, &lanes, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

}  // namespace

std::size_t TextFinder::NextCandidate(std::string_view bytes, std::size_t at,
                                      std::size_t to) const {
  const char* data = bytes.data();
  const char* first = data + probes_[0].offset;
  const char* second = data + probes_[1].offset;
  const Lanes firstByte = Lanes{} + probes_[0].byte, firstFold = Lanes{} + probes_[0].fold;
  const Lanes secondByte = Lanes{} + probes_[1].byte, secondFold = Lanes{} + probes_[1].fold;
  const auto found = [&](std::size_t place) {
    return ((Load(first + place) | firstFold) == firstByte) &
           ((Load(second + place) | secondFold) == secondByte);
  };
  const std::size_t reach = std::max(probes_[0].offset, probes_[1].offset) + kLanes;
  // Four times sixteen places a round, while none is a candidate.
  while (at + 3 * kLanes < to && at + 3 * kLanes + reach <= bytes.size() &&
         !Any(found(at) | found(at + kLanes) | found(at + 2 * kLanes) | found(at + 3 * kLanes))) {
    at += 4 * kLanes;
  }
  for (; at < to && at + reach <= bytes.size(); at += kLanes) {
    const auto lanes = found(at);
    if (!Any(lanes)) continue;
    for (std::size_t lane = 0; lane < kLanes && at + lane < to; ++lane) {
      if (lanes[lane] != 0) return at + lane;
    }
  }
  const auto matches = [data](const Probe& probe, std::size_t place) {
    return (static_cast<unsigned char>(data[place + probe.offset]) | probe.fold) == probe.byte;
  };
  for (; at < to; ++at) {
    if (matches(probes_[0], at) && matches(probes_[1], at)) return at;
  }
  return std::string_view::npos;
}

TextFinder::TextFinder(TextView what, Case rule) {
  if (what.raw().find_first_of("\r\n") != std::string_view::npos) return;
  std::string pattern;
  std::vector<int> rarities;
  std::vector<bool> folds;
  for (std::size_t at = 0; at < what.size();) {
    const std::size_t length = CharLength(what, at);
    const unsigned char first = what[at];
    if (length == 1 && first >= 0x80) return;  // a lead byte cut from its trail byte
    const bool letter = rule == Case::Ignored && (length == 1 ? IsAsciiLetter(first)
                                                              : IsFullWidthLetter(first, what[at + 1]));
    for (std::size_t part = 0; part < length; ++part) {
      // The ASCII letter, or the full-width letter's trail byte, in lower case.
      const bool eitherCase = letter && part + 1 == length;
      const unsigned char byte = what[at + part] | (eitherCase ? 0x20 : 0);
      pattern.push_back(static_cast<char>(byte));
      folds.push_back(eitherCase);
      rarities.push_back(Rarity(byte, part == 1));
    }
    at += length;
  }
  if (pattern.empty()) return;
  // The rarest byte, and the rarest of the others where there are others.
  std::vector<std::size_t> order(pattern.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return rarities[a] > rarities[b]; });
  for (std::size_t probe = 0; probe < 2; ++probe) {
    const std::size_t offset = order[std::min(probe, order.size() - 1)];
    probes_[probe] = {offset, static_cast<unsigned char>(pattern[offset]),
                      static_cast<unsigned char>(folds[offset] ? 0x20 : 0)};
  }
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (folds[i]) folded_.push_back(i);
  pattern_ = std::move(pattern);
}

bool TextFinder::MatchesAt(const char* at) const {
  if (folded_.empty()) return std::memcmp(at, pattern_.data(), pattern_.size()) == 0;
  std::size_t compared = 0;
  for (const std::size_t letter : folded_) {
    if (std::memcmp(at + compared, pattern_.data() + compared, letter - compared) != 0 ||
        (static_cast<unsigned char>(at[letter]) | 0x20) !=
            static_cast<unsigned char>(pattern_[letter])) {
      return false;
    }
    compared = letter + 1;
  }
  return std::memcmp(at + compared, pattern_.data() + compared, pattern_.size() - compared) == 0;
}

void TextFinder::ForEachHit(std::string_view bytes, std::size_t from, std::size_t to,
                            const std::function<bool(std::size_t)>& visit) const {
  if (findsNothing() || bytes.size() < size()) return;
  to = std::min(to, bytes.size() - size() + 1);
  const TextView text = TextView::Raw(bytes);
  std::size_t boundary = from;  // a character begins here
  for (std::size_t at = from; at < to;) {
    const std::size_t candidate = NextCandidate(bytes, at, to);
    if (candidate == std::string_view::npos) return;
    if (!MatchesAt(bytes.data() + candidate)) {
      at = candidate + 1;
      continue;
    }
    if (!BeginsCharacter(text, boundary, candidate)) {  // it is a trail byte
      at = boundary = candidate + 1;
      continue;
    }
    if (!visit(candidate)) return;
    at = boundary = candidate + size();
  }
}

}  // namespace veltrano
