#pragma once

// A searched text found in code page 936 bytes as a person reads them, character by
// character. A byte search finds 纳 (C4 C9) inside 的上 (B5 C4 C9 CF); here a hit
// begins and ends between characters. Ignoring case, a Latin letter matches its other
// case, ASCII and full-width forms alike, but never its twin of the other width.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "text/primitives.h"
#include "text/text.h"

namespace veltrano {

class TextFinder final {
 public:
  TextFinder(TextView what, Case rule);

  // An empty text, one holding a line end, or one that ends in a lead byte without
  // its trail byte is found nowhere.
  bool findsNothing() const { return size_ == 0; }
  // A hit's length in bytes.
  std::size_t size() const { return size_; }

  // Calls `visit` with the 0-based offset of each hit that begins in [from, to) and
  // ends within `bytes`, left to right and without overlaps, while it answers true.
  // A character begins at `from`.
  void ForEachHit(std::string_view bytes, std::size_t from, std::size_t to,
                  const std::function<bool(std::size_t)>& visit) const;

  struct Count {
    std::uint64_t hits = 0;
    std::size_t next = 0;  // where a search that goes on begins: `to`, or the last hit's end
  };
  // The hits ForEachHit visits, counted at a small cost each, however many there are.
  Count CountHits(std::string_view bytes, std::size_t from, std::size_t to) const;

 private:
  // A hit has its two rarest bytes in place: looking for both at once, sixteen places
  // at a time, leaves few candidates to compare whole, even where one byte is common.
  struct Probe {
    std::size_t offset = 0;
    unsigned char byte = 0;
    unsigned char fold = 0;  // 0x20 where either case matches, else 0
  };

  // Visits the hits as ForEachHit does; returns the end of the last hit, or `from`.
  template <typename Visit>
  std::size_t Scan(std::string_view bytes, std::size_t from, std::size_t to, Visit&& visit) const;
  // Whether the whole text matches at `at`: inlined into the search, which asks it of
  // every candidate; the long way for a text longer than sixteen bytes, or at the end.
  inline bool MatchesAt(std::string_view bytes, std::size_t at) const;
  bool MatchesLongAt(std::string_view bytes, std::size_t at) const;

  std::size_t size_ = 0;
  // Byte by byte, a hit's byte ORed with the fold equals the pattern's: letters are in
  // lower case with the fold 0x20 where case is ignored. Both run on to a multiple of
  // sixteen bytes with 0xFF, which every byte matches, to be compared sixteen at a time.
  std::string pattern_;
  std::string fold_;
  std::array<Probe, 2> probes_;  // looked for first
};

}  // namespace veltrano
