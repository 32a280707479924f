#pragma once

// A searched text found in code page 936 bytes as a person reads them, character by
// character. A byte search finds 纳 (C4 C9) inside 的上 (B5 C4 C9 CF); here a hit
// begins and ends between characters. Ignoring case, a Latin letter matches its other
// case, ASCII and full-width forms alike, but never its twin of the other width.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/primitives.h"
#include "text/text.h"

namespace veltrano {

class TextFinder final {
 public:
  TextFinder(TextView what, Case rule);

  // An empty text, one holding a line end, or one that ends in a lead byte without
  // its trail byte is found nowhere.
  bool findsNothing() const { return pattern_.empty(); }
  // A hit's length in bytes.
  std::size_t size() const { return pattern_.size(); }

  // Calls `visit` with the 0-based offset of each hit that begins in [from, to) and
  // ends within `bytes`, left to right and without overlaps, while it answers true.
  // A character begins at `from`.
  void ForEachHit(std::string_view bytes, std::size_t from, std::size_t to,
                  const std::function<bool(std::size_t)>& visit) const;

 private:
  // A hit has its two rarest bytes in place: looking for both at once, sixteen places
  // at a time, leaves few candidates to compare whole, even where one byte is common.
  struct Probe {
    std::size_t offset = 0;
    unsigned char byte = 0;
    unsigned char fold = 0;  // 0x20 where either case matches, else 0
  };

  bool MatchesAt(const char* at) const;
  // The first place at or after `at` and before `to` where both probes match, or npos.
  std::size_t NextCandidate(std::string_view bytes, std::size_t at, std::size_t to) const;

  std::string pattern_;              // letters in lower case when case is ignored
  std::vector<std::size_t> folded_;  // where a byte matches in either case
  std::array<Probe, 2> probes_;      // looked for first
};

}  // namespace veltrano
