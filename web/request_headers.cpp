#include "web/request_headers.h"

#include "text/primitives.h"

namespace veltrano {
namespace {

constexpr Ascii kLineEnd = "\r\n";
constexpr Ascii kCookieName = "Cookie: ";

struct DefaultHeader {
  Ascii present;  // the text whose presence means the caller set this header
  Case rule;
  Ascii line;
};

// Browser-like defaults. The Content-Type test alone is case-significant and has no
// blank after the colon.
constexpr DefaultHeader kDefaultRequestHeaders[] = {
    {"User-Agent: ", Case::Ignored,
     "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)"},
    {"Accept: ", Case::Ignored, "Accept: text/html, application/xhtml+xml, */*"},
    {"Accept-Encoding: ", Case::Ignored, "Accept-Encoding: gbk, GB2312"},
    {"Accept-Language: ", Case::Ignored, "Accept-Language: zh-cn"},
    {"Content-Type:", Case::Significant, "Content-Type: application/x-www-form-urlencoded"},
    {"Cache-Control: ", Case::Ignored, "Cache-Control: no-cache"},
};

}  // namespace

Text RequestHeaderText(TextView extraHeaders, TextView cookies) {
  Text headers(extraHeaders);
  for (const DefaultHeader& header : kDefaultRequestHeaders) {
    if (Contains(headers, header.present, header.rule)) continue;
    headers += header.line;
    headers += kLineEnd;
  }
  if (!Contains(headers, kCookieName, Case::Ignored) && !cookies.empty()) {
    headers += kCookieName;
    headers += cookies;
    headers += kLineEnd;
  }
  return headers;
}

}  // namespace veltrano
