/*
 * Decodes a response body into code page 936 text, choosing the source charset from a meta tag
 * found in the body's first bytes; this thread's COM initialisation is held from before the search
 * until the result is chosen.
 */
#include "web/response_decoding.h"

#include <optional>

#include "platform/charset_stream.h"
#include "platform/com_initialization.h"
#include "platform/stored_text.h"

namespace veltrano {
namespace {

constexpr std::size_t kDeclarationWindow = 1024;
constexpr Ascii kCharsetDeclaration = "<meta.+?charset=[^\\w]?([-\\w]+)";

}  // namespace

Text DecodeResponseText(Bytes body, RegexObject& regex,
                        const std::function<void()>& dispatchEvents) {
  platform::ComInitialize();
  // The search reads the body text, which ends at the first zero byte.
  const Text subject = Text::Raw(
      std::string(UpToFirstZero(std::string_view(body.raw()).substr(0, kDeclarationWindow))));
  std::optional<Text> decoded;
  if (regex.Search(kCharsetDeclaration, subject)) {
    const Text charset = regex.SubMatchText(1, 1);
    // Only these lowercase spellings are skipped: a page declaring "GBK" differs from "gbk", so
    // its body still goes through the converter for that charset.
    if (!charset.empty() && charset != Ascii("gbk") && charset != Ascii("gb2312")) {
      if (const std::optional<std::u16string> units =
              platform::ReadTextInCharset(body.raw(), charset.raw())) {
        decoded = Text::Raw(platform::Cp936FromUtf16Replacing(*units));
      }
    }
    dispatchEvents();
  }
  platform::ComUninitialize();
  return decoded ? std::move(*decoded) : Text::Raw(std::move(body.raw()));
}

}  // namespace veltrano
