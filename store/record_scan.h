#pragma once

// One record searched as it streams in, in a buffer of bounded size: each hit with its
// line and the time stamp of the entry it stands in, at the cost of a byte search over
// the rest.

#include <cstdint>
#include <functional>
#include <stop_token>
#include <vector>

#include "platform/file_system.h"
#include "store/record_kind.h"
#include "text/text.h"
#include "text/text_finder.h"

namespace veltrano {

struct HitInRecord {
  TextView stamp;  // of the entry; empty before the first stamp
  // The hit's line without its line end, or the part of a long line around the hit.
  TextView line;
  bool lineCutBefore = false;
  bool lineCutAfter = false;
  std::size_t hitInLine = 0;  // where the hit begins in `line`
  std::uint64_t offset = 0;   // where the hit begins in the record
};

// Every hit is counted; the first ones, as many as the budget allows, are listed too.
struct HitCounter {
  std::uint64_t hits = 0;
  std::size_t listBudget = 0;
  std::function<void(const HitInRecord&)> list;
  // After each piece of a record in which hits were counted, those listed among them too.
  std::function<void()> counted;
};

class RecordScanner final {
 public:
  explicit RecordScanner(const TextFinder& finder);

  // Searches the record in `stream` up to its end or its first zero byte, as viewing
  // reads it; a failed read ends it too, and so does `stop`.
  void Scan(platform::FileStream& stream, RecordKind kind, HitCounter& counter,
            std::stop_token stop);

 private:
  const TextFinder& finder_;
  std::vector<char> buffer_;
};

}  // namespace veltrano
