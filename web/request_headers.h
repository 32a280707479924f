#pragma once

#include "text/text.h"

namespace veltrano {

// The header text of a request: the caller's header lines as they are, then each
// default header line whose header the text built so far lacks, then a Cookie line
// with `cookies` when they are not empty and the text has none. A default line follows
// the caller's last character directly, even when that is not a line end.
Text RequestHeaderText(TextView extraHeaders, TextView cookies);

}  // namespace veltrano
