#include "store/record_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "store/entry_stamp.h"
#include "text/primitives.h"

namespace veltrano {
namespace {

// The last `byte` of the `size` bytes at `begin`, or null: glibc's search where there is
// one, which compares many bytes at a time.
const void* LastOf(const char* begin, char byte, std::size_t size) {
#ifdef __GLIBC__
  return ::memrchr(begin, byte, size);
#else
  const std::size_t at = std::string_view(begin, size).rfind(byte);
  return at == std::string_view::npos ? nullptr : begin + at;
#endif
}

// What one read asks for: large enough that opening and reading cost little beside
// the search, small enough to stay in the processor's cache while it is searched.
constexpr std::size_t kPiece = 128 * 1024;
// Of a long line, about this much is shown before and after a hit.
constexpr std::size_t kShownBefore = 90;
constexpr std::size_t kShownAfter = 210;
// A stamped line's stamp and rule fit in this many bytes.
constexpr std::size_t kStampLineRoom = 128;
constexpr std::size_t kMoreBytes = std::string_view::npos;

// The first character boundary at or after `target`, given one at `boundary` (not
// before it), without a walk from the start: a character begins after any byte below
// 0x80, and back from a boundary over bytes of 0x80 and above characters pair up.
std::size_t FirstBoundaryFrom(TextView text, std::size_t target, std::size_t boundary) {
  for (std::size_t at = target; at <= boundary; ++at) {
    if (at == 0 || text[at - 1] < 0x80) return at;
  }
  return boundary - (boundary - target) / 2 * 2;
}

std::size_t OffsetOf(const void* found, const char* data) {
  return static_cast<std::size_t>(static_cast<const char*>(found) - data);
}

// One record's pass through the buffer. The buffer holds whole lines where it can: the
// last line read in part waits there for the rest of its bytes.
class RecordPass final {
 public:
  RecordPass(std::vector<char>& buffer, const TextFinder& finder, RecordKind kind,
             HitCounter& counter)
      : buffer_(buffer), finder_(finder), kind_(kind), counter_(counter) {}

  void Run(platform::FileStream& stream, const std::stop_token& stop) {
    while (!last_ && !stop.stop_requested()) {
      last_ = !Read(stream);
      const std::size_t end = last_ ? filled_ : SearchEnd();
      if (end == kMoreBytes) continue;
      Search(end);
      if (!last_) KeepFrom(end);
    }
  }

 private:
  char* data() const { return buffer_.data(); }
  TextView text() const { return TextView::Raw({data(), filled_}); }

  // False at the end of what viewing reads: the end of the file, its first zero byte,
  // or a failed read.
  bool Read(platform::FileStream& stream) {
    char* into = data() + filled_;
    const std::optional<std::size_t> count = stream.Read({into, buffer_.size() - filled_});
    if (!count || *count == 0) return false;
    const void* zero = std::memchr(into, 0, *count);
    filled_ += zero == nullptr ? *count : OffsetOf(zero, into);
    return zero == nullptr;
  }

  // Hits are looked for up to the last line end, so that each is seen with its whole
  // line; a line that fills the buffer is cut where a character begins, keeping enough
  // of it for a hit across the cut and the text shown before one.
  std::size_t SearchEnd() const {
    if (const void* lineEnd = LastOf(data() + searchFrom_, '\n', filled_ - searchFrom_))
      return OffsetOf(lineEnd, data()) + 1;
    if (filled_ < buffer_.size()) return kMoreBytes;
    const std::size_t kept = finder_.size() + kShownBefore;
    const std::size_t cut = std::max(filled_ - kept, searchFrom_);
    return BeginsCharacter(text(), searchFrom_, cut) ? cut : cut + 1;
  }

  // Lists hits while the budget lasts, and only counts the rest.
  void Search(std::size_t end) {
    const std::uint64_t hitsBefore = counter_.hits;
    if (counter_.listBudget > 0) {
      finder_.ForEachHit(text().raw(), searchFrom_, end, [this](std::size_t at) {
        ++counter_.hits;
        --counter_.listBudget;
        List(at);
        searchFrom_ = at + finder_.size();
        return counter_.listBudget > 0;
      });
      if (counter_.listBudget > 0) FollowStamps(end);
    }
    if (counter_.listBudget == 0) {
      const TextFinder::Count rest = finder_.CountHits(text().raw(), searchFrom_, end);
      counter_.hits += rest.hits;
      searchFrom_ = rest.next;
    }
    searchFrom_ = std::max(searchFrom_, end);
    if (counter_.hits != hitsBefore && counter_.counted) counter_.counted();
  }

  // Moves what is left from `from` on to the buffer's front.
  void KeepFrom(std::size_t from) {
    if (from > 0) lineStartKnown_ = data()[from - 1] == '\n';
    std::memmove(data(), data() + from, filled_ - from);
    filled_ -= from;
    base_ += from;
    searchFrom_ -= from;
    stampsFrom_ = 0;
  }

  // Takes the stamp of the last stamped line that begins before `upTo` and was not
  // looked at yet, looking back from there.
  void FollowStamps(std::size_t upTo) {
    for (std::size_t next = upTo; next > stampsFrom_;) {
      const std::size_t low = stampsFrom_ == 0 ? 0 : stampsFrom_ - 1;
      std::size_t start = 0;
      if (const void* lineEnd = LastOf(data() + low, '\n', next - 1 - low)) {
        start = OffsetOf(lineEnd, data()) + 1;
      } else if (stampsFrom_ > 0 || !lineStartKnown_) {
        break;
      }
      if (const TextView stamp = EntryStamp(LineStart(start), kind_); !stamp.empty()) {
        stamp_ = Text(stamp);
        break;
      }
      next = start;
    }
    stampsFrom_ = std::max(stampsFrom_, upTo);
  }

  // As much of the line at `start` as a stamped line needs, without its line end.
  TextView LineStart(std::size_t start) const {
    std::size_t length = std::min(kStampLineRoom, filled_ - start);
    if (const void* lineEnd = std::memchr(data() + start, '\n', length)) {
      length = OffsetOf(lineEnd, data()) - start;
      if (length > 0 && data()[start + length - 1] == '\r') --length;
    }
    return text().Slice(start, length);
  }

  void List(std::size_t at) {
    FollowStamps(at + 1);
    HitInRecord hit;
    hit.stamp = stamp_;
    const std::size_t begin = ShownBegin(at, hit.lineCutBefore);
    const std::size_t end = ShownEnd(at + finder_.size(), hit.lineCutAfter);
    hit.line = text().Slice(begin, end - begin);
    hit.hitInLine = at - begin;
    hit.offset = base_ + at;
    counter_.list(hit);
  }

  std::size_t ShownBegin(std::size_t at, bool& cut) const {
    const std::size_t from = at > kShownBefore ? at - kShownBefore : 0;
    cut = false;
    if (const void* lineEnd = LastOf(data() + from, '\n', at - from))
      return OffsetOf(lineEnd, data()) + 1;
    cut = from > 0 || !lineStartKnown_;
    return from == 0 ? 0 : FirstBoundaryFrom(text(), from, at);
  }

  std::size_t ShownEnd(std::size_t hitEnd, bool& cut) const {
    const std::size_t to = std::min(filled_, hitEnd + kShownAfter);
    cut = false;
    if (const void* lineEnd = std::memchr(data() + hitEnd, '\n', to - hitEnd)) {
      const std::size_t end = OffsetOf(lineEnd, data());
      return end > hitEnd && data()[end - 1] == '\r' ? end - 1 : end;
    }
    if (last_ && to == filled_) return to;
    cut = true;
    return BeginsCharacter(text(), hitEnd, to) ? to : to - 1;
  }

  std::vector<char>& buffer_;
  const TextFinder& finder_;
  const RecordKind kind_;
  HitCounter& counter_;
  std::uint64_t base_ = 0;      // where the buffer's front stands in the record
  std::size_t filled_ = 0;      // bytes of the buffer that hold the record
  std::size_t searchFrom_ = 0;  // a character begins here; hits before it are counted
  std::size_t stampsFrom_ = 0;  // lines that begin before it were looked at for stamps
  bool lineStartKnown_ = true;  // a line begins at the buffer's front
  bool last_ = false;           // the buffer holds the record's end
  Text stamp_;
};

}  // namespace

RecordScanner::RecordScanner(const TextFinder& finder)
    : finder_(finder),
      buffer_(std::max(kPiece, 4 * (finder.size() + kShownBefore + kShownAfter))) {}

void RecordScanner::Scan(platform::FileStream& stream, RecordKind kind, HitCounter& counter,
                         std::stop_token stop) {
  RecordPass(buffer_, finder_, kind, counter).Run(stream, stop);
}

}  // namespace veltrano
