#include "store/restore.h"

namespace veltrano {

RestoreOutcome RestoreStore(const Store&, TextView, RestoreProgress&) {
  RestoreOutcome outcome;
  outcome.status = RestoreStatus::CannotOpen;
  return outcome;
}

std::u8string RestoreSummary(const RestoreOutcome&) {
  return u8"";
}

}  // namespace veltrano
