#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace veltrano::testing {

// Lets a handler stall until the test is done with it, so that no test waits on a clock.
class Gate final {
 public:
  // True when opened, false when the wait ran out first.
  bool Wait() {
    std::unique_lock lock(mutex_);
    return opened_.wait_for(lock, std::chrono::seconds(30), [this] { return open_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

}  // namespace veltrano::testing
