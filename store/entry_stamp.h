#pragma once

#include "store/record_kind.h"
#include "text/text.h"

namespace veltrano {

// The time stamp that opens an entry on `line` (without its line end), or the empty
// text: in a record the header line, a DateTimeText followed by the 51 hyphens of the
// rule and nothing else; in the log every line, a DateTimeText, ten spaces and the
// message. A body line that looks like a header counts as one: nothing tells them apart.
TextView EntryStamp(TextView line, RecordKind kind);

}  // namespace veltrano
