#pragma once

namespace veltrano::testing {

// The longest a window test waits for a condition: a loaded machine or wine takes
// seconds where an idle one takes milliseconds, and only a hang takes a minute.
inline constexpr int kHangMs = 60'000;

}  // namespace veltrano::testing
