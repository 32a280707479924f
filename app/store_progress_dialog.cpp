#include "app/store_progress_dialog.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

#include "ui/stored_qstring.h"

namespace veltrano::app {
namespace {

// The bar counts products or entries, as many as its range holds.
int BarSteps(std::size_t count) {
  return static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
}

}  // namespace

StoreProgressDialog::StoreProgressDialog(QWidget* owner, const QString& title,
                                         std::chrono::milliseconds moment)
    : dialog_(QString(), QStringLiteral("取消"), 0, 0, owner), moment_(moment) {
  dialog_.setWindowTitle(title);
  dialog_.setWindowModality(Qt::WindowModal);
  // Shown here, not by the dialog's own guess: it would guess only while events run.
  dialog_.setMinimumDuration(std::numeric_limits<int>::max());
  dialog_.setAutoReset(false);
  dialog_.setAutoClose(false);
  dialog_.setMinimumWidth(400);
}

bool StoreProgressDialog::Reading(TextView productId, std::size_t productsDone,
                                  std::size_t productCount, std::uint64_t bytesDone) {
  const QString label = QStringLiteral("正在读取 %1（第 %2 个，共 %3 个宝贝，已读 %4 MB）")
                            .arg(ui::ToQString(productId))
                            .arg(std::min(productsDone + 1, productCount))
                            .arg(productCount)
                            .arg(bytesDone >> 20);
  return Step(label, productsDone, productCount);
}

bool StoreProgressDialog::Restoring(TextView productId, std::size_t entriesDone,
                                    std::size_t entryCount) {
  const QString label = QStringLiteral("正在恢复 %1（第 %2 个文件，共 %3 个）")
                            .arg(ui::ToQString(productId))
                            .arg(std::min(entriesDone + 1, entryCount))
                            .arg(entryCount);
  return Step(label, entriesDone, entryCount);
}

bool StoreProgressDialog::Step(const QString& label, std::size_t done, std::size_t count) {
  if (dialog_.wasCanceled()) return false;
  if (dialog_.isHidden()) {
    if (std::chrono::steady_clock::now() - started_ < moment_) return true;
    dialog_.show();
  }
  const int steps = BarSteps(count);
  if (dialog_.maximum() != steps) dialog_.setMaximum(steps);
  dialog_.setLabelText(label);
  dialog_.setValue(static_cast<int>(std::min<std::size_t>(done, steps)));
  QCoreApplication::processEvents();  // paints, and takes a click on the cancel button
  return !dialog_.wasCanceled();
}

}  // namespace veltrano::app
