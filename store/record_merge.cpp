#include "store/record_merge.h"

#include <algorithm>
#include <array>
#include <string>

#include "store/entry_format.h"
#include "store/entry_stamp.h"

namespace veltrano {
namespace {

// Enough of this side's bytes after the first that differs to hold a whole header line.
constexpr std::size_t kTail = 256;

// Whether an entry begins at the start of `bytes`: a record's entry separator, or the
// log's line end, before a line that EntryStamp takes for a header. Nothing else of a
// body is looked at.
bool IsEntryBoundary(std::string_view bytes, RecordKind kind) {
  const std::string_view separator =
      kind == RecordKind::OperationLog ? kLineEnd.view() : kEntrySeparator.view();
  if (!bytes.starts_with(separator)) return false;
  std::string_view line = bytes.substr(separator.size());
  line = line.substr(0, line.find(kLineEnd.view()));
  return !EntryStamp(TextView::Raw(line), kind).empty();
}

// The last place before `common` where an entry begins in both files; they agree on
// every byte before `common`, and this side's bytes from there on are `tail`.
std::size_t LastSharedBoundary(std::string_view backup, std::size_t common, std::string_view tail,
                               RecordKind kind) {
  for (std::size_t at = common; at-- > 0;) {
    at = backup.rfind(kLineEnd.view(), at);
    if (at == std::string_view::npos) break;
    if (!IsEntryBoundary(backup.substr(at), kind)) continue;
    const std::string here = std::string(backup.substr(at, common - at)) + std::string(tail);
    if (IsEntryBoundary(here, kind)) return at;
  }
  return 0;
}

}  // namespace

std::optional<MergePlan> PlanMerge(platform::FileStream& here, std::string_view backup,
                                   std::optional<RecordKind> kind) {
  std::array<char, 64 * 1024> piece;
  std::size_t read = 0;                     // of this side's bytes
  std::optional<std::size_t> firstDiffers;  // where this side first differs or goes on
  std::string tail;
  for (;;) {
    const std::optional<std::size_t> count = here.Read(piece);
    if (!count) return std::nullopt;
    if (*count == 0) break;
    const std::string_view got(piece.data(), *count);
    if (!firstDiffers) {
      const std::string_view expected = backup.substr(std::min(read, backup.size()), got.size());
      const auto [mine, theirs] =
          std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
      if (mine != got.end()) {
        firstDiffers = read + static_cast<std::size_t>(mine - got.begin());
        tail.assign(mine, got.end());
      }
    } else {
      tail.append(got);
    }
    read += *count;
    if (tail.size() >= kTail) break;
  }
  if (!firstDiffers) {
    if (read == backup.size()) return MergePlan{FileChange::Unchanged};
    return MergePlan{FileChange::Extended, read};
  }
  if (*firstDiffers >= backup.size()) return MergePlan{FileChange::Unchanged};
  if (!kind) return MergePlan{FileChange::Kept};
  tail.resize(std::min(tail.size(), kTail));
  return MergePlan{FileChange::Merged, LastSharedBoundary(backup, *firstDiffers, tail, *kind)};
}

}  // namespace veltrano
