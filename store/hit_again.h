#pragma once

// A listed hit found again when its row is opened. Since the search its record may have
// been appended to, rewritten by another program, de-duplicated and appended to by
// another copy of this one, renamed or deleted, or its whole product deleted.

#include <cstddef>
#include <optional>

#include "store/find_in_records.h"
#include "store/store.h"
#include "text/text.h"

namespace veltrano {

enum class HitState { There, ProductGone, RecordGone, HitGone, TooLarge };

struct HitAgain {
  HitState state = HitState::HitGone;
  Text record;             // as viewing loads it, when the hit is There
  std::size_t offset = 0;  // where the hit stands in it now
};

// Where the hit stands in `record` now, by the search's own rules: at its old place while
// the searched text is still there; else in the copy of its line nearest the old place;
// else at the first hit in the record; else nowhere.
std::optional<std::size_t> PlaceOfHit(TextView record, const FoundHit& hit);

// The hit's record, loaded as viewing loads it, and the hit's place in it. A record
// that is missing or cannot be read is RecordGone, or ProductGone when its product
// folder is missing too; one too large to view is TooLarge.
HitAgain FindHitAgain(const Store& store, const FoundHit& hit);

}  // namespace veltrano
