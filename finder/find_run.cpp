#include "finder/find_run.h"

#include <iterator>
#include <utility>

namespace veltrano::finder {

FindRun::FindRun(const Store& store, FindRequest request, std::function<void()> wake)
    : wake_(std::move(wake)),
      thread_([this, &store, request = std::move(request)](std::stop_token stop) {
        // Listed hits wait here for the tally that counts them, and go to the window
        // with it: no row is ever shown that the count leaves out.
        std::vector<FoundHit> listed;
        const auto hit = [&listed](FoundHit found) { listed.push_back(std::move(found)); };
        const auto tally = [this, &listed](const FindTally& counted) {
          Add([&](Batch& batch) {
            std::move(listed.begin(), listed.end(), std::back_inserter(batch.hits));
            batch.tally = counted;
          });
          listed.clear();
        };
        FindInRecords(store, request, {hit, tally}, stop);
        Add([](Batch& batch) { batch.finished = true; });
      }) {}

void FindRun::Add(const std::function<void(Batch&)>& change) {
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    change(waiting_);
    wake = !std::exchange(woken_, true) || waiting_.finished;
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

bool FindRun::finished() {
  const std::lock_guard lock(mutex_);
  return waiting_.finished;
}

}  // namespace veltrano::finder
