#include "finder/find_run.h"

#include <utility>

namespace veltrano::finder {

FindRun::FindRun(const Store& store, FindRequest request, std::function<void()> wake)
    : wake_(std::move(wake)),
      thread_([this, &store, request = std::move(request)](std::stop_token stop) {
        FindInRecords(
            store, request,
            {[this](FoundHit hit) { Add([&hit](Batch& batch) { batch.hits.push_back(std::move(hit)); }); },
             [this](const FindTally& tally) { Add([&tally](Batch& batch) { batch.tally = tally; }); }},
            stop);
        Add([](Batch& batch) { batch.finished = true; });
      }) {}

void FindRun::Add(const std::function<void(Batch&)>& change) {
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    change(waiting_);
    wake = !std::exchange(woken_, true);
  }
  if (wake) wake_();
}

FindRun::Batch FindRun::Take() {
  const std::lock_guard lock(mutex_);
  woken_ = false;
  Batch taken = std::move(waiting_);
  waiting_ = Batch{{}, taken.tally, taken.finished};
  return taken;
}

}  // namespace veltrano::finder
