#include "store/hit_again.h"

#include "store/record_files.h"
#include "store/whole_file.h"
#include "text/text_finder.h"

namespace veltrano {
namespace {

bool BeginsLine(TextView text, std::size_t at) {
  return at == 0 || text[at - 1] == '\n';
}

// A shown line leaves out CR LF, or LF alone.
bool EndsLine(TextView text, std::size_t at) {
  return at == text.size() || text[at] == '\n' ||
         (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
}

std::optional<std::size_t> FirstHit(const TextFinder& finder, TextView text, std::size_t from,
                                    std::size_t to) {
  std::optional<std::size_t> first;
  finder.ForEachHit(text.raw(), from, to, [&first](std::size_t at) {
    first = at;
    return false;
  });
  return first;
}

// The hit's place in the copy of its shown line nearest its old place: the same bytes,
// and a whole line where the row showed a whole one.
std::optional<std::size_t> InNearestCopyOfItsLine(TextView record, const FoundHit& hit) {
  const TextFinder line(hit.line, Case::Significant);
  const auto distance = [&hit](std::size_t place) {
    return place > hit.offset ? place - hit.offset : hit.offset - place;
  };
  std::optional<std::size_t> nearest;
  line.ForEachHit(record.raw(), 0, record.size(), [&](std::size_t start) {
    if ((!hit.lineCutBefore && !BeginsLine(record, start)) ||
        (!hit.lineCutAfter && !EndsLine(record, start + line.size()))) {
      return true;
    }
    const std::size_t place = start + hit.hitInLine;
    if (nearest && distance(place) >= distance(*nearest)) return false;  // only farther on
    nearest = place;
    return true;
  });
  return nearest;
}

}  // namespace

std::optional<std::size_t> PlaceOfHit(TextView record, const FoundHit& hit) {
  // The hit's own text is found by the search's rules wherever the searched text is.
  const TextFinder finder(hit.line.view().Slice(hit.hitInLine, hit.length), hit.rule);
  const std::size_t old = hit.offset;
  if (old < record.size() && BeginsCharacter(record, 0, old) &&
      FirstHit(finder, record, old, old + 1)) {
    return old;
  }
  if (const std::optional<std::size_t> inLine = InNearestCopyOfItsLine(record, hit)) return inLine;
  return FirstHit(finder, record, 0, record.size());
}

HitAgain FindHitAgain(const Store& store, const FoundHit& hit) {
  const Text folder = store.root + hit.productId;
  platform::FileContent content = ReadWholeFile(
      store.files, folder + platform::kPathSeparator + RecordFileName(hit.kind), kViewLimit);
  switch (content.status) {
    case platform::ReadStatus::Read:
      break;
    case platform::ReadStatus::TooLarge:
      return {HitState::TooLarge, {}, 0};
    case platform::ReadStatus::Missing:
    case platform::ReadStatus::Failed: {
      const platform::EntryKind kind = store.files.Kind(folder);
      const bool productThere =
          kind == platform::EntryKind::Folder || kind == platform::EntryKind::Link;
      return {productThere ? HitState::RecordGone : HitState::ProductGone, {}, 0};
    }
  }
  // The text takes the bytes over: a large record is never held twice.
  Text record = Text::Raw(std::move(content.bytes.raw()));
  const std::optional<std::size_t> place = PlaceOfHit(record, hit);
  if (!place) return {HitState::HitGone, {}, 0};
  return {HitState::There, std::move(record), *place};
}

}  // namespace veltrano
