#pragma once

#include <functional>

#include "text/text.h"
#include "web/regex_object.h"

namespace veltrano {

// The text a response body gives: its bytes up to the first zero byte as code page
// 936 text, unless a meta tag within its first 1024 bytes declares another charset
// than "gbk" or "gb2312" (exactly so written: "GBK" is decoded). Then every byte is
// decoded from that charset and converted to code page 936, "?" standing for what it
// lacks. A charset that no converter knows leaves the text undecoded.
// `dispatchEvents` runs once after a search that ran. The body comes by value, so that
// a caller who keeps no copy of it hands its bytes over to the text.
Text DecodeResponseText(Bytes body, RegexObject& regex,
                        const std::function<void()>& dispatchEvents);

}  // namespace veltrano
