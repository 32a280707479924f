#pragma once

#include "text/text.h"

namespace veltrano {

// Each kind names one file of a product folder.
enum class RecordKind { Titles, ConvertedKeywords, PlanMemo, OperationLog };

Text RecordFileName(RecordKind kind);
// The operation log's line after an append of this kind (none for the log itself).
Text AppendLogMessage(RecordKind kind);

}  // namespace veltrano
