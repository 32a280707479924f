#pragma once

#include "platform/clock.h"
#include "text/text.h"

namespace veltrano {

// "2024年1月5日9时3分7秒"; zero seconds, then zero minutes, then a zero hour drop
// from the end: "2024年1月5日9时3分", "2024年1月5日9时", "2024年1月5日".
Text DateTimeText(const platform::LocalDateTime& moment);

}  // namespace veltrano
