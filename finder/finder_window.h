#pragma once

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "finder/find_run.h"
#include "finder/hit_list_model.h"
#include "store/find_in_records.h"
#include "store/hit_again.h"
#include "store/store.h"

namespace veltrano::finder {

// Shows a found hit in the main window and tells whether it could (HitState::There) or
// what has gone; nothing when there is no main window to show it in.
using HitOpener = std::function<std::optional<HitState>(const FoundHit&)>;

// Finds a text in every product's records and lists each hit with its product, record,
// entry stamp and line. It has no owner and is not modal; at most one is open at a time.
// The search runs on a thread of its own and can be stopped: the button reads "停止"
// meanwhile, and Esc stops it before it closes the window.
// Named FinderWindow, not FindWindow: <windows.h> defines FindWindow as a macro.
class FinderWindow final : public QWidget {
  Q_OBJECT

 public:
  FinderWindow(const Store& store, HitOpener opener);
  ~FinderWindow() override;

  // No search runs, and none that was stopped is still finishing.
  bool idle() const { return !run_ && stopping_.empty(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void StartSearch();
  void StopSearch();
  void SearchOrStop();
  void EscapePressed();
  // Lists what the running search found since last time, now or when it is time to
  // refresh the list.
  void FoundWaiting();
  void TakeFound();
  enum class Phase { Running, Finished, Stopped };
  void ShowTally(const FindTally& tally, Phase phase);
  void OpenHit(const QModelIndex& row);
  void StopAll();

  const Store& store_;
  HitOpener opener_;
  QLineEdit* what_ = nullptr;
  QPushButton* searchButton_ = nullptr;
  std::vector<std::pair<QCheckBox*, RecordKind>> kinds_;
  QCheckBox* caseSensitive_ = nullptr;
  QLabel* count_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTreeView* results_ = nullptr;
  HitListModel* found_ = nullptr;  // the rows' hits

  std::unique_ptr<FindRun> run_;
  // Stopped runs finishing the piece they read; their findings are dropped.
  std::vector<std::unique_ptr<FindRun>> stopping_;
  std::size_t listLimit_ = 0;
  QElapsedTimer refreshed_;  // since the list was last refreshed
  QTimer refresh_;           // when it is refreshed next
};

// Creates and shows the window, or, when it is open already, restores it or brings it
// to the front as it is.
void OpenFinderWindow(const Store& store, HitOpener opener);

}  // namespace veltrano::finder
