#pragma once

// One search on a thread of its own, so that the windows stay responsive however large
// the store is. What it finds waits in a batch for the window's thread to take it.

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "store/find_in_records.h"

namespace veltrano::finder {

class FindRun final {
 public:
  struct Batch {
    std::vector<FoundHit> hits;
    FindTally tally;
    bool finished = false;  // the search has ended, stopped or not
  };

  // `wake` runs on the search's thread whenever a batch was empty and no longer is,
  // and when the search ends: it asks the window's thread to Take.
  FindRun(const Store& store, FindRequest request, std::function<void()> wake);
  // Stops the search and waits for its thread: a piece of a record at most.
  ~FindRun() = default;
  FindRun(const FindRun&) = delete;
  FindRun& operator=(const FindRun&) = delete;

  void Stop() { thread_.request_stop(); }
  bool stopped() const { return thread_.get_stop_token().stop_requested(); }
  // What was found since the last call.
  Batch Take();
  // The search has ended: what it found waits to be taken, or was taken.
  bool finished();

 private:
  void Add(const std::function<void(Batch&)>& change);

  std::function<void()> wake_;
  std::mutex mutex_;
  Batch waiting_;
  bool woken_ = false;   // a Take is due
  std::jthread thread_;  // last: it starts once the rest is there, and ends first
};

}  // namespace veltrano::finder
