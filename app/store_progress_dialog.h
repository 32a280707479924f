#pragma once

#include <QProgressDialog>
#include <chrono>

#include "store/backup.h"
#include "store/restore.h"

namespace veltrano::app {

// The progress of a backup or a restore over the window that started it. It shows only
// once the work has taken longer than `moment` (a store of some hundred megabytes), then
// names the product at hand and lets window events run at each step; its cancel button
// (or Esc) ends the work at the next step.
class StoreProgressDialog final : public BackupProgress, public RestoreProgress {
 public:
  StoreProgressDialog(QWidget* owner, const QString& title,
                      std::chrono::milliseconds moment = std::chrono::milliseconds(500));

  bool Reading(TextView productId, std::size_t productsDone, std::size_t productCount,
               std::uint64_t bytesDone) override;
  bool Restoring(TextView productId, std::size_t entriesDone, std::size_t entryCount) override;

 private:
  bool Step(const QString& label, std::size_t done, std::size_t count);

  QProgressDialog dialog_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::chrono::milliseconds moment_;
};

}  // namespace veltrano::app
