#pragma once

// Reading bytes as text in a character set that a web page names, as the Windows text
// stream did: "utf-8", "big5", "shift_jis", "GBK" and the other names and aliases that
// ICU's converters know, in any letter case. A byte-order mark at the start is skipped.

#include <optional>
#include <string>
#include <string_view>

namespace veltrano::platform {

// Nothing when no converter knows the name. Invalid byte sequences become U+FFFD.
std::optional<std::u16string> ReadTextInCharset(std::string_view bytes,
                                                std::string_view charsetName);

}  // namespace veltrano::platform
