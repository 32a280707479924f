#pragma once

#include "text/text.h"

namespace veltrano {

// Every "#引号" replaced by a double quote, so that callers can write markers and
// patterns that hold one.
Text QuotesFromPlaceholders(TextView text);

// The piece of `text` between the first `left` marker at or after the 1-based byte
// position `start` (1 or less: the beginning) and the first `right` marker after it;
// the empty text when either is missing. Markers may use the "#引号" placeholder. An
// empty marker is found at position 1 whenever the searched part of the text is not
// empty, so an empty `right` always gives the empty text.
Text TextBetween(TextView text, TextView left, TextView right, long start = 0,
                 bool ignoreCase = false);

}  // namespace veltrano
