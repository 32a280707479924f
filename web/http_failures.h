#pragma once

#include "text/text.h"

namespace veltrano {

// The failures HttpAccess reports in its status text, by number. There is no 706.
enum class HttpFailure {
  NoPlatform = 700,
  BadUrl = 701,
  NoSession = 702,
  NoConnection = 703,
  NoRequest = 704,
  TimeoutsRefused = 705,
  CredentialsRefused = 707,
  CookieOptionRefused = 708,
  RedirectOptionRefused = 709,
  HeadersRefused = 710,
  SendFailed = 711,
  NoResponse = 712,
  ReadFailed = 713,
};

// The number and what went wrong, as the status text shows it: "712 服务器未响应!".
Text FailureText(HttpFailure failure);

}  // namespace veltrano
