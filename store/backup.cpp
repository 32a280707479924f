#include "store/backup.h"

namespace veltrano {

BackupOutcome BackUpStore(const Store&, TextView, BackupProgress&) {
  BackupOutcome outcome;
  outcome.status = BackupStatus::CannotWrite;
  return outcome;
}

std::u8string BackupSummary(const BackupOutcome&) {
  return u8"";
}

}  // namespace veltrano
