#include "store/deduplicate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "text/primitives.h"

namespace veltrano {
namespace {

// A line's hash, eight bytes at a time, each word mixed in by one multiplication, and
// the whole mixed once more at the end so that both halves vary with every byte: a
// third of the work of the standard library's hash, which mixes each word three times.
// The last bytes are read as overlapping words, without a call.
std::uint64_t LineHash(std::string_view line) {
  constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15;
  const char* data = line.data();
  const std::size_t size = line.size();
  const auto word = [data](std::size_t at) {
    std::uint64_t bytes;
    std::memcpy(&bytes, data + at, sizeof bytes);
    return bytes;
  };
  const auto half = [data](std::size_t at) {
    std::uint32_t bytes;
    std::memcpy(&bytes, data + at, sizeof bytes);
    return std::uint64_t{bytes};
  };
  std::uint64_t hash = size * kOdd;
  const auto mix = [&hash](std::uint64_t bytes) {
    hash = (hash ^ bytes) * kOdd;
    hash ^= hash >> 32;
  };
  if (size >= 8) {
    for (std::size_t at = 0; at + 8 < size; at += 8) mix(word(at));
    mix(word(size - 8));
  } else if (size >= 4) {
    mix(half(0) | half(size - 4) << 32);
  } else if (size > 0) {
    const auto byte = [data](std::size_t at) { return std::uint64_t{std::uint8_t(data[at])}; };
    mix(byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16);
  }
  hash ^= hash >> 29;
  hash *= 0xBF58476D1CE4E5B9;
  return hash ^ hash >> 32;
}

// Which lines appear for the first time, asked in order. An open-addressing table,
// never more than half full and doubled when it would be, holds each kept line where it
// stands in the text, with its length and half of its hash: most probes settle on the
// hash and length without reading the line's bytes, and a probe that must reads them
// straight from the text.
class KeptLines final {
 public:
  struct Line {
    std::string_view bytes;
    std::uint64_t hash;
  };

  // `bytes`: the size of the text, from which the table's first size is guessed, room
  // for half as many kept lines made at once rather than moved as they grow.
  explicit KeptLines(std::size_t bytes) : slots_(std::bit_ceil(bytes / 32 + 64)) {}

  // Asks the processor for what Keep will read for each of `lines`, a step at a time
  // for all of them: the table's slot, then the bytes of the kept line it names. The
  // table and the text are far larger than its caches, and each wait for memory would
  // otherwise come in turn.
  void Fetch(std::span<const Line> lines) const {
    const std::size_t mask = slots_.size() - 1;
    for (const Line& line : lines) __builtin_prefetch(&slots_[line.hash & mask]);
    for (const Line& line : lines) {
      const Slot& slot = slots_[line.hash & mask];
      if (Names(slot, line)) __builtin_prefetch(slot.start);
    }
  }

  // Whether no earlier line equals `line`; it is kept when so.
  bool Keep(const Line& line) {
    if (line.bytes.size() > kLongestInSlot) return KeepLong(line.bytes);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = line.hash & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.start == nullptr) break;
      if (Names(slot, line) && std::memcmp(slot.start, line.bytes.data(), line.bytes.size()) == 0)
        return false;
    }
    if (2 * (kept_ + 1) > slots_.size()) Grow();
    Place(line);
    ++kept_;
    return true;
  }

 private:
  struct Slot {
    const char* start = nullptr;  // the kept line's first byte; none for a free slot
    std::uint32_t length = 0;
    std::uint32_t tag = 0;  // the hash's upper half
  };
  // A line longer than a slot's length holds (4 GiB) is kept apart and compared with the
  // others of its kind one by one: no edit box holds more than a few.
  static constexpr std::size_t kLongestInSlot = UINT32_MAX;

  bool KeepLong(std::string_view line) {
    if (std::find(longLines_.begin(), longLines_.end(), line) != longLines_.end()) return false;
    longLines_.push_back(line);
    return true;
  }

  // Whether the slot may hold `line`: the same length and the same upper half of the hash.
  static bool Names(const Slot& slot, const Line& line) {
    return slot.start != nullptr && slot.length == line.bytes.size() &&
           slot.tag == static_cast<std::uint32_t>(line.hash >> 32);
  }

  void Place(const Line& line) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = line.hash & mask;
    while (slots_[at].start != nullptr) at = (at + 1) & mask;
    slots_[at] = {line.bytes.data(), static_cast<std::uint32_t>(line.bytes.size()),
                  static_cast<std::uint32_t>(line.hash >> 32)};
  }

  // Twice the slots, each kept line placed anew by its hash, found again from its bytes.
  void Grow() {
    std::vector<Slot> old(2 * slots_.size());
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.start == nullptr) continue;
      const std::string_view bytes(slot.start, slot.length);
      Place({bytes, LineHash(bytes)});
    }
  }

  std::vector<Slot> slots_;
  std::size_t kept_ = 0;  // in the slots
  std::vector<std::string_view> longLines_;
};

}  // namespace

EditBoxOutcome DeduplicateLines(TextView editText) {
  constexpr Ascii kLineEnd = "\r\n";
  const std::string_view text = editText.raw();
  KeptLines kept(text.size());
  std::string result;
  result.reserve(text.size() + kLineEnd.view().size());
  // Lines go through in groups, whose memory is fetched together.
  std::array<KeptLines::Line, 32> group;
  std::size_t grouped = 0;
  const auto keepGroup = [&] {
    kept.Fetch(std::span(group).first(grouped));
    for (std::size_t index = 0; index < grouped; ++index) {
      const std::string_view line = group[index].bytes;
      if (!kept.Keep(group[index])) continue;
      // A line but the last is followed by its line end: the two go in one copy.
      const auto end = static_cast<std::size_t>(line.data() - text.data()) + line.size();
      if (end + kLineEnd.view().size() <= text.size()) {
        result.append(line.data(), line.size() + kLineEnd.view().size());
      } else {
        result.append(line);
        result.append(kLineEnd.view());
      }
    }
    grouped = 0;
  };
  ForEachPiece(editText, kLineEnd, [&](TextView line) {
    group[grouped++] = {line.raw(), LineHash(line.raw())};
    if (grouped == group.size()) keepGroup();
  });
  keepGroup();
  return {Text::Raw(std::move(result)), Message::Deduplicated};
}

}  // namespace veltrano
