#pragma once

#include <vector>

#include "platform/clock.h"

namespace veltrano::testing {

// Answers the given moments in turn, repeating the last one.
class FakeClock final : public platform::Clock {
 public:
  explicit FakeClock(std::vector<platform::LocalDateTime> moments) : moments_(std::move(moments)) {}
  platform::LocalDateTime Now() const override {
    const platform::LocalDateTime moment = moments_[next_];
    if (next_ + 1 < moments_.size()) ++next_;
    return moment;
  }

 private:
  std::vector<platform::LocalDateTime> moments_;
  mutable std::size_t next_ = 0;
};

}  // namespace veltrano::testing
