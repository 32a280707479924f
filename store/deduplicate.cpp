#include "store/deduplicate.h"

#include <bit>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "text/primitives.h"

namespace veltrano {
namespace {

// Which of the lines appear for the first time, asked in order. An open-addressing
// table, allocated once and never more than half full, holds the number of each kept
// line beside its hash: no allocation per line, and most probes settle on the hash
// without reading the line's bytes.
class KeptLines final {
 public:
  explicit KeptLines(std::span<const TextView> lines)
      : lines_(lines), slots_(std::bit_ceil(2 * lines.size() + 1)) {}

  // Whether no earlier line equals the line at `index`; it is kept when so.
  bool Keep(std::size_t index) {
    const std::string_view line = lines_[index].raw();
    const std::size_t hash = std::hash<std::string_view>{}(line);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.number == 0) {
        slot = {hash, index + 1};
        return true;
      }
      if (slot.hash == hash && lines_[slot.number - 1].raw() == line) return false;
    }
  }

 private:
  struct Slot {
    std::size_t hash = 0;
    std::size_t number = 0;  // the line's index + 1; 0 for a free slot
  };
  std::span<const TextView> lines_;
  std::vector<Slot> slots_;
};

}  // namespace

EditBoxOutcome DeduplicateLines(TextView editText) {
  constexpr Ascii kLineEnd = "\r\n";
  const std::vector<TextView> lines = Split(editText, kLineEnd);
  KeptLines kept(lines);
  std::string result;
  result.reserve(editText.size() + kLineEnd.view().size());
  for (std::size_t index = 0; index < lines.size(); ++index) {
    if (!kept.Keep(index)) continue;
    result.append(lines[index].raw());
    result.append(kLineEnd.view());
  }
  return {Text::Raw(std::move(result)), Message::Deduplicated};
}

}  // namespace veltrano
