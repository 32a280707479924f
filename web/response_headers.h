#pragma once

// What a request makes of the raw header block of its final response: the status
// text, the block handed back, the cookies set, the redirect location, and the merge
// of those cookies into the caller's cookie text.

#include <functional>

#include "text/text.h"

namespace veltrano {

struct HeaderStageOutputs {
  Text& statusText;
  Text& responseHeaders;
  Text& responseCookies;  // appended to
  Text& location;
  Text* cookies;  // merged into when the caller supplied a cookie text
};

// The raw block holds the status line and the header lines, each ended by CR LF, and
// an empty line. `dispatchEvents` runs once after each line.
void ReadResponseHeaders(TextView rawBlock, const HeaderStageOutputs& outputs,
                         const std::function<void()>& dispatchEvents);

// Everything after the first nine bytes of the block ("HTTP/1.1 ") up to the first
// CR LF from there on; empty when there is none.
Text StatusTextOf(TextView rawBlock);

}  // namespace veltrano
