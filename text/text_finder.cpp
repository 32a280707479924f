#include "text/text_finder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// Sixteen bytes compared at once, with the compiler's vector types, which every target
// of the program has.
using Lanes = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t kLanes = sizeof(Lanes);
static_assert(std::endian::native == std::endian::little, "lane 0 is the lowest byte");

Lanes Load(const char* at) {
  Lanes lanes;
  std::memcpy(&lanes, at, kLanes);
  return lanes;
}

// A comparison's lanes, each all ones or all zeros, as two 64-bit halves.
template <typename Mask>
std::array<std::uint64_t, 2> Halves(Mask lanes) {
  std::array<std::uint64_t, 2> halves;
  std::memcpy(halves.data(), &lanes, sizeof halves);
  return halves;
}

template <typename Mask>
bool Any(Mask lanes) {
  const auto [low, high] = Halves(lanes);
  return (low | high) != 0;
}

template <typename Mask>
bool All(Mask lanes) {
  const auto [low, high] = Halves(lanes);
  return (low & high) == ~std::uint64_t{0};
}

// One bit a lane, lane 0 the lowest: the top bit of each byte gathered by the one
// instruction SSE2 has for it (every x86-64 processor has SSE2), elsewhere by one
// multiplication, whose partial products never overlap.
template <typename Mask>
std::uint64_t Bits(Mask lanes) {
#ifdef __SSE2__
  __m128i bytes;
  std::memcpy(&bytes, &lanes, sizeof bytes);
  return static_cast<std::uint16_t>(_mm_movemask_epi8(bytes));
#else
  constexpr std::uint64_t kTopBits = 0x8080808080808080, kGather = 0x0002040810204081;
  const auto [low, high] = Halves(lanes);
  return ((low & kTopBits) * kGather) >> 56 | (((high & kTopBits) * kGather) >> 56) << 8;
#endif
}

// Where both probes of a finder match in bytes, 64 places at a time.
template <typename Probe>
class Candidates final {
 public:
  Candidates(std::string_view bytes, const std::array<Probe, 2>& probes)
      : bytes_(bytes),
        probes_(probes),
        firstByte_(Lanes{} + probes[0].byte),
        firstFold_(Lanes{} + probes[0].fold),
        secondByte_(Lanes{} + probes[1].byte),
        secondFold_(Lanes{} + probes[1].fold),
        reach_(std::max(probes[0].offset, probes[1].offset) + 4 * kLanes) {}

  // The places of [at, min(at + 64, to)) where both probes match, one bit each.
  [[gnu::always_inline]] std::uint64_t At(std::size_t at, std::size_t to) const {
    std::uint64_t bits = 0;
    if (at + reach_ <= bytes_.size()) [[likely]] {
      const auto a = Found(at), b = Found(at + kLanes), c = Found(at + 2 * kLanes),
                 d = Found(at + 3 * kLanes);
      if (Any(a | b | c | d)) bits = Bits(a) | Bits(b) << 16 | Bits(c) << 32 | Bits(d) << 48;
    } else {
      bits = NearTheEnd(at, to);
    }
    return to - at < 64 ? bits & ((std::uint64_t{1} << (to - at)) - 1) : bits;
  }

 private:
  auto Found(std::size_t place) const {
    const char* data = bytes_.data() + place;
    return ((Load(data + probes_[0].offset) | firstFold_) == firstByte_) &
           ((Load(data + probes_[1].offset) | secondFold_) == secondByte_);
  }

  // At, a byte at a time where four lanes' loads would run past the end.
  [[gnu::noinline]] std::uint64_t NearTheEnd(std::size_t at, std::size_t to) const {
    std::uint64_t bits = 0;
    for (std::size_t place = at; place < to && place < at + 64; ++place) {
      if (Matches(probes_[0], place) && Matches(probes_[1], place))
        bits |= std::uint64_t{1} << (place - at);
    }
    return bits;
  }

  bool Matches(const Probe& probe, std::size_t place) const {
    return (static_cast<unsigned char>(bytes_[place + probe.offset]) | probe.fold) == probe.byte;
  }

  std::string_view bytes_;
  std::array<Probe, 2> probes_;
  Lanes firstByte_, firstFold_, secondByte_, secondFold_;
  std::size_t reach_;  // of four lanes' loads beyond their first place
};

// HighBytes a byte at a time, for the last bytes.
[[gnu::noinline]] std::uint64_t HighBytesNearTheEnd(std::string_view bytes, std::size_t at) {
  std::uint64_t bits = 0;
  for (std::size_t place = at; place < bytes.size() && place < at + 64; ++place) {
    if (static_cast<unsigned char>(bytes[place]) >= 0x80) bits |= std::uint64_t{1} << (place - at);
  }
  return bits;
}

// The bytes of 0x80 and above among the 64 at `at` (fewer at the end), one bit each.
[[gnu::always_inline]] inline std::uint64_t HighBytes(std::string_view bytes, std::size_t at) {
  if (at + 4 * kLanes > bytes.size()) [[unlikely]]
    return HighBytesNearTheEnd(bytes, at);
  const char* data = bytes.data() + at;
  const Lanes top = Lanes{} + 0x80;
  return Bits(Load(data) >= top) | Bits(Load(data + kLanes) >= top) << 16 |
         Bits(Load(data + 2 * kLanes) >= top) << 32 | Bits(Load(data + 3 * kLanes) >= top) << 48;
}

// Which bytes are trail bytes, 64 places at a time, from `from` on, where a character
// begins. A byte of 0x80 and above leads a character of two bytes; in a run of such
// bytes leads and trails alternate from the run's first byte, and the byte after the
// run is a trail byte where the run's length is odd. So a block needs only whether its
// first byte is a trail byte, which the block before it tells, or failing that the run
// that ends just before it.
class TrailBytes final {
 public:
  TrailBytes(std::string_view bytes, std::size_t from) : bytes_(bytes), from_(from), after_(from) {}

  // The trail bytes of the 64 at `block`, which lies 64 bytes or a multiple of them
  // after `from`, and after the block asked for before.
  [[gnu::always_inline]] std::uint64_t In(std::size_t block) {
    if (block != after_) carry_ = RunBefore(block) % 2;
    after_ = block + 64;
    return Among(HighBytes(bytes_, block));
  }

 private:
  // The length of the run of bytes of 0x80 and above that ends just before `block`,
  // counted back to `from` at most.
  std::size_t RunBefore(std::size_t block) const {
    std::size_t run = 0;
    for (std::size_t at = block; at > from_; at -= 64) {
      const int ones = std::countl_one(HighBytes(bytes_, at - 64));
      run += static_cast<std::size_t>(ones);
      if (ones < 64) break;
    }
    return run;
  }

  // Given `high`, the block's bytes of 0x80 and above, and the carry, whether its first
  // byte is a trail byte: the trail bytes, and the carry for the next block. Adding a
  // run's lowest bit to a run clears it and carries past its end: done for the runs that
  // begin at odd places, it leaves those that begin at even ones, whose trail bytes are
  // at odd places; the others' are at even places.
  std::uint64_t Among(std::uint64_t high) {
    constexpr std::uint64_t kEven = 0x5555555555555555;
    high &= ~carry_;  // a trail byte leads nothing
    const std::uint64_t follows = high << 1 | carry_;
    const std::uint64_t oddStarts = high & ~kEven & ~follows;
    std::uint64_t evenRuns = 0;
    carry_ = __builtin_add_overflow(oddStarts, high, &evenRuns) ? 1 : 0;
    return (kEven ^ evenRuns << 1) & follows;
  }

  std::string_view bytes_;
  std::size_t from_;
  std::size_t after_;        // the block after the last one asked for
  std::uint64_t carry_ = 0;  // 1 where the byte at `after_` is a trail byte
};

}  // namespace

TextFinder::TextFinder(TextView what, Case rule) {
  if (what.raw().find_first_of("\r\n") != std::string_view::npos) return;
  std::string pattern, fold;
  std::vector<int> rarities;
  for (std::size_t at = 0; at < what.size();) {
    const std::size_t length = CharLength(what, at);
    const unsigned char first = what[at];
    if (length == 1 && first >= 0x80) return;  // a lead byte cut from its trail byte
    const bool letter =
        rule == Case::Ignored &&
        (length == 1 ? IsAsciiLetter(first) : IsFullWidthLetter(first, what[at + 1]));
    for (std::size_t part = 0; part < length; ++part) {
      // The ASCII letter, or the full-width letter's trail byte, in lower case.
      const unsigned char eitherCase = letter && part + 1 == length ? 0x20 : 0;
      pattern.push_back(static_cast<char>(what[at + part] | eitherCase));
      fold.push_back(static_cast<char>(eitherCase));
      rarities.push_back(Rarity(what[at + part] | eitherCase, part == 1));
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
                      static_cast<unsigned char>(fold[offset])};
  }
  size_ = pattern.size();
  const std::size_t padded = (size_ + kLanes - 1) / kLanes * kLanes;
  pattern_ = std::move(pattern);
  fold_ = std::move(fold);
  pattern_.resize(padded, '\xFF');
  fold_.resize(padded, '\xFF');
}

// One comparison where the text is short and the bytes go on far enough.
[[gnu::always_inline]] inline bool TextFinder::MatchesAt(std::string_view bytes,
                                                         std::size_t at) const {
  if (pattern_.size() == kLanes && at + kLanes <= bytes.size()) [[likely]] {
    return All((Load(bytes.data() + at) | Load(fold_.data())) == Load(pattern_.data()));
  }
  return MatchesLongAt(bytes, at);
}

bool TextFinder::MatchesLongAt(std::string_view bytes, std::size_t at) const {
  const char* place = bytes.data() + at;
  if (at + pattern_.size() <= bytes.size()) {
    for (std::size_t part = 0; part < pattern_.size(); part += kLanes) {
      if (!All((Load(place + part) | Load(fold_.data() + part)) == Load(pattern_.data() + part)))
        return false;
    }
    return true;
  }
  for (std::size_t i = 0; i < size_; ++i) {
    const auto byte = static_cast<unsigned char>(place[i]) | static_cast<unsigned char>(fold_[i]);
    if (byte != static_cast<unsigned char>(pattern_[i])) return false;
  }
  return true;
}

template <typename Visit>
std::size_t TextFinder::Scan(std::string_view bytes, std::size_t from, std::size_t to,
                             Visit&& visit) const {
  if (findsNothing() || bytes.size() < size_) return from;
  to = std::min(to, bytes.size() - size_ + 1);
  const Candidates candidates(bytes, probes_);
  TrailBytes trails(bytes, from);  // asked only where there are candidates
  std::size_t next = from;         // no hit begins before it
  std::size_t end = from;
  for (std::size_t block = from; block < to; block += 64) {
    std::uint64_t bits = candidates.At(block, to);
    if (bits == 0) continue;
    for (bits &= ~trails.In(block); bits != 0; bits &= bits - 1) {
      const std::size_t candidate = block + static_cast<std::size_t>(std::countr_zero(bits));
      if (candidate < next || !MatchesAt(bytes, candidate)) continue;
      next = end = candidate + size_;
      if (!visit(candidate)) return end;
    }
  }
  return end;
}

void TextFinder::ForEachHit(std::string_view bytes, std::size_t from, std::size_t to,
                            const std::function<bool(std::size_t)>& visit) const {
  Scan(bytes, from, to, visit);
}

TextFinder::Count TextFinder::CountHits(std::string_view bytes, std::size_t from,
                                        std::size_t to) const {
  Count count;
  const std::size_t end = Scan(bytes, from, to, [&count](std::size_t) {
    ++count.hits;
    return true;
  });
  count.next = std::max(end, to);
  return count;
}

}  // namespace veltrano
