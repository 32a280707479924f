#include "web/response_decoding.h"

#include <optional>

#include "platform/charset_stream.h"
#include "platform/code_page_936.h"
#include "platform/com_initialization.h"

namespace veltrano {
namespace {

constexpr std::size_t kDeclarationWindow = 1024;
constexpr Ascii kCharsetDeclaration = "<meta.+?charset=[^\\w]?([-\\w]+)";

}  // namespace

Text DecodeResponseText(const Bytes& body, RegexObject& regex,
                        const std::function<void()>& dispatchEvents) {
  Text result = Text::Of(body);
  platform::ComInitialize();
  const Text subject = Text::Raw(result.raw().substr(0, kDeclarationWindow));
  if (regex.Search(kCharsetDeclaration, subject)) {
    const Text charset = regex.SubMatchText(1, 1);
    if (!charset.empty() && charset != Ascii("gbk") && charset != Ascii("gb2312")) {
      if (const std::optional<std::u16string> decoded =
              platform::ReadTextInCharset(body.raw(), charset.raw())) {
        result = Text::Raw(platform::Utf16ToCp936(*decoded));
      }
    }
    dispatchEvents();
  }
  platform::ComUninitialize();
  return result;
}

}  // namespace veltrano
