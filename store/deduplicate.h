#pragma once

#include "store/record_files.h"
#include "text/text.h"

namespace veltrano {

// The edit box's lines (split at CR LF) without repeats: a line stays when no earlier
// line is byte for byte equal to it, in the order of first appearance, each followed
// by CR LF. Nothing else in a line changes, the hyphen rules of loaded records
// included. Linear in the text's length.
EditBoxOutcome DeduplicateLines(TextView editText);

}  // namespace veltrano
