#pragma once

// The record files and the operation log of a product folder. The window passes in
// what its controls hold and gets back what to show.

#include <cstddef>
#include <optional>

#include "store/messages.h"
#include "store/record_kind.h"
#include "store/store.h"
#include "text/text.h"

namespace veltrano {

// The largest record viewing loads: more than an edit box can sensibly hold; a seller's
// records are kilobytes to a few megabytes.
inline constexpr std::size_t kViewLimit = 256 * 1024 * 1024;

// The lock file of a product folder: every writer of its files holds it, and a backup
// reads them under it. Not beginning with "." it never keeps a deletion from removing
// the folder.
inline constexpr Ascii kProductLockName = "veltrano.lock";

struct EditBoxOutcome {
  std::optional<Text> editText;  // the edit box's new text; none: it stays as it was
  Message message;
};

// The file of `kind` in the product folder named by the combo box text, loaded whole:
// its text up to a zero byte; a missing or unreadable file loads as the empty text. A
// text that is no product id (see IsProductId) reads nothing and leaves the edit box,
// and so does a file of more than 256 MB or one there is no memory for
// (TooLargeToView).
EditBoxOutcome ViewRecordFile(const Store& store, TextView comboText, RecordKind kind);

// Appends the edit box's text under a time-stamped rule to the record file of `kind`
// (Titles, ConvertedKeywords or PlanMemo), every old byte kept, and logs the append,
// both under the product folder's lock, which every writer of its files takes.
// An empty text does nothing; a combo box text that is no product id touches nothing
// and answers InvalidProductId. When the file cannot be read or written nothing is
// written or logged, and the answer is AddFailed.
Message AppendRecord(const Store& store, TextView comboText, TextView editText, RecordKind kind);

// Adds a time-stamped line to the operation log in `folder` (which ends with the
// separator), under the folder's lock. False when the log could not be read or
// written; it is then unchanged.
bool AppendOperationLog(const Store& store, TextView folder, TextView message);

// The same, for a caller that holds the folder's lock already.
bool AppendLogLine(const Store& store, platform::LockedFolder& folder, TextView message);

}  // namespace veltrano
