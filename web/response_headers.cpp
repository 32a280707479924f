#include "web/response_headers.h"

#include "text/primitives.h"
#include "web/cookies.h"
#include "web/text_between.h"

namespace veltrano {
namespace {

constexpr std::size_t kStatusLineLead = 9;  // "HTTP/1.1 "
constexpr Ascii kLineEnd = "\r\n";
constexpr Ascii kSetCookie = "Set-Cookie";
constexpr Ascii kSetCookieName = "Set-Cookie:";
constexpr Ascii kCookieSeparator = "; ";

// The cookie item of a Set-Cookie line, without the attributes after it.
Text CookieOfLine(TextView line) {
  if (!Contains(line, Ascii(";")))
    return TrimSpaces(ReplaceAll(line, kSetCookieName, Ascii(""), Case::Ignored));
  return TrimSpaces(TextBetween(line, kSetCookieName, Ascii(";")));
}

bool IsLocationLine(TextView line) {
  return line.size() >= 10 && Find(line.Slice(0, 10), Ascii("Location: "), 1, Case::Ignored) == 1;
}

}  // namespace

Text StatusTextOf(TextView rawBlock) {
  const long lineEnd = Find(rawBlock, kLineEnd, kStatusLineLead + 1);
  if (lineEnd == -1) return Text();
  return Text(
      rawBlock.Slice(kStatusLineLead, static_cast<std::size_t>(lineEnd) - kStatusLineLead - 1));
}

void ReadResponseHeaders(TextView rawBlock, const HeaderStageOutputs& outputs,
                         const std::function<void()>& dispatchEvents) {
  outputs.statusText = StatusTextOf(rawBlock);
  const Text headers = ReplaceAll(rawBlock, kSetCookie, kSetCookie, Case::Ignored);
  outputs.responseHeaders = headers;

  Text added;
  for (TextView line : Split(headers, kLineEnd)) {
    if (Contains(line, kSetCookie)) {
      added += CookieOfLine(line);
      added += kCookieSeparator;
    }
    if (IsLocationLine(line)) outputs.location = Text(line.Slice(10));
    dispatchEvents();
  }
  // Only the separator after the last cookie of this response goes; a text the
  // response adds nothing to stays as the caller gave it.
  if (!added.empty())
    outputs.responseCookies += added.view().Slice(0, added.size() - kCookieSeparator.view().size());

  if (outputs.cookies) MergeCookies(*outputs.cookies, outputs.responseCookies);
}

}  // namespace veltrano
