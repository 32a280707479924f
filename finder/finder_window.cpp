#include "finder/finder_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPointer>
#include <QTimer>

#include "finder/hit_line_delegate.h"
#include "finder/hit_list_model.h"
#include "shell/place_control.h"
#include "shell/show_message.h"
#include "shell/window_frame.h"
#include "shell/window_handlers.h"
#include "ui/stored_qstring.h"

namespace veltrano::finder {
namespace {

using shell::Place;

// A search that takes longer than this shows its progress.
constexpr int kMomentMilliseconds = 300;
// While a search runs, its rows and count are shown at most this often: a dense search
// finds faster than a window can usefully redraw, and each redraw takes from the search.
constexpr int kRefreshMilliseconds = 100;

}  // namespace

FinderWindow::FinderWindow(const Store& store, HitOpener opener)
    : store_(store), opener_(std::move(opener)) {
  shell::SetUpFixedWindow(this, QStringLiteral("在所有记录中查找"), QSize(780, 560),
                          [this] { EscapePressed(); });
  BuildControls();
  refresh_.setSingleShot(true);
  connect(&refresh_, &QTimer::timeout, this, &FinderWindow::TakeFound);
}

FinderWindow::~FinderWindow() {
  StopAll();
}

void FinderWindow::BuildControls() {
  Place<QLabel>(this, "查找内容标签", {12, 14, 64, 24}, QStringLiteral("查找内容："));
  what_ = Place<QLineEdit>(this, "查找内容", {80, 14, 560, 24});
  what_->setMaxLength(200);
  searchButton_ = Place<QPushButton>(this, "查找按钮", {652, 12, 104, 28}, QStringLiteral("查找"));
  constexpr struct {
    RecordKind kind;
    int left, width;
  } kKinds[] = {{RecordKind::Titles, 12, 112},
                {RecordKind::ConvertedKeywords, 130, 126},
                {RecordKind::PlanMemo, 262, 112},
                {RecordKind::OperationLog, 380, 56}};
  for (const auto& [kind, left, width] : kKinds) {
    const QString label = KindLabel(kind);
    auto* box = Place<QCheckBox>(this, label.toUtf8().constData(), {left, 48, width, 22}, label);
    box->setChecked(kind != RecordKind::OperationLog);
    kinds_.emplace_back(box, kind);
  }
  caseSensitive_ =
      Place<QCheckBox>(this, "区分大小写", {470, 48, 100, 22}, QStringLiteral("区分大小写"));
  count_ = Place<QLabel>(this, "结果计数", {12, 78, 560, 20});
  progress_ = Place<QProgressBar>(this, "进度", {580, 80, 176, 16});
  progress_->setTextVisible(false);
  progress_->hide();

  results_ = Place<QTreeView>(this, "结果列表", {12, 104, 744, 400});
  found_ = new HitListModel(results_);
  results_->setModel(found_);
  results_->setRootIsDecorated(false);
  results_->setUniformRowHeights(true);
  results_->setItemDelegateForColumn(3, new HitLineDelegate(results_));
  results_->setColumnWidth(0, 110);
  results_->setColumnWidth(1, 100);
  results_->setColumnWidth(2, 160);

  shell::ConnectHandler(what_, &QLineEdit::returnPressed, this, &FinderWindow::StartSearch);
  shell::ConnectHandler(searchButton_, &QPushButton::clicked, this, &FinderWindow::SearchOrStop);
  connect(results_, &QTreeView::activated, this, [this](const QModelIndex& row) {
    const shell::RunningHandler running(this);
    OpenHit(row);
  });
}

void FinderWindow::SearchOrStop() {
  if (run_) {
    StopSearch();
  } else {
    StartSearch();
  }
}

void FinderWindow::EscapePressed() {
  if (run_) {
    StopSearch();
  } else {
    close();
  }
}

void FinderWindow::StartSearch() {
  if (run_) {
    run_->Stop();
    stopping_.push_back(std::move(run_));
  }
  found_->Clear();
  FindRequest request;
  request.what = ui::StoredFromQString(what_->text());
  request.rule = caseSensitive_->isChecked() ? Case::Significant : Case::Ignored;
  for (const auto& [box, kind] : kinds_)
    if (box->isChecked()) request.kinds.push_back(kind);
  listLimit_ = request.listLimit;
  searchButton_->setText(QStringLiteral("停止"));
  ShowTally({}, Phase::Running);
  QPointer<FinderWindow> window = this;
  run_ = std::make_unique<FindRun>(store_, std::move(request), [window] {
    QMetaObject::invokeMethod(window, &FinderWindow::FoundWaiting, Qt::QueuedConnection);
  });
  QTimer::singleShot(kMomentMilliseconds, this, [this, run = run_.get()] {
    if (run_.get() == run) progress_->show();
  });
}

void FinderWindow::StopSearch() {
  if (!run_) return;
  run_->Stop();
  // What was found up to the stop, though the list was not due for a refresh yet.
  FindRun::Batch batch = run_->Take();
  found_->Append(std::move(batch.hits));
  stopping_.push_back(std::move(run_));
  searchButton_->setText(QStringLiteral("查找"));
  progress_->hide();
  ShowTally(batch.tally, Phase::Stopped);
}

void FinderWindow::FoundWaiting() {
  // The first rows, and the end, are shown at once.
  if (run_ && found_->rowCount() > 0 && refreshed_.elapsed() < kRefreshMilliseconds &&
      !run_->finished()) {
    if (!refresh_.isActive())
      refresh_.start(kRefreshMilliseconds - static_cast<int>(refreshed_.elapsed()));
    return;
  }
  TakeFound();
}

void FinderWindow::TakeFound() {
  refresh_.stop();
  refreshed_.start();
  std::erase_if(stopping_,
                [](const std::unique_ptr<FindRun>& run) { return run->Take().finished; });
  if (!run_) return;
  FindRun::Batch batch = run_->Take();
  found_->Append(std::move(batch.hits));
  ShowTally(batch.tally, batch.finished ? Phase::Finished : Phase::Running);
  if (!batch.finished) return;
  run_.reset();
  searchButton_->setText(QStringLiteral("查找"));
  progress_->hide();
}

void FinderWindow::ShowTally(const FindTally& tally, Phase phase) {
  QString text = QStringLiteral("找到 %1 处，在 %2 个商品中").arg(tally.hits).arg(tally.products);
  if (tally.hits > listLimit_) text += QStringLiteral("，列出前 %1 处").arg(listLimit_);
  if (phase == Phase::Running) text = QStringLiteral("正在查找… ") + text;
  if (phase == Phase::Stopped) text = QStringLiteral("已停止：") + text;
  count_->setText(text);
  progress_->setRange(0, static_cast<int>(tally.productsTotal));
  progress_->setValue(static_cast<int>(tally.productsSearched));
}

void FinderWindow::OpenHit(const QModelIndex& row) {
  if (!row.isValid()) return;
  // A copy: events run while the main window shows it, and a search may add rows.
  const FoundHit hit = found_->hit(row.row());
  const std::optional<HitState> shown = opener_(hit);
  if (!shown) {
    shell::ShowMessage(shell::WindowMessage::MainWindowClosed);
    return;
  }
  switch (*shown) {
    case HitState::There:
      break;
    case HitState::ProductGone:
      shell::ShowMessage(shell::WindowMessage::ProductGone);
      break;
    case HitState::RecordGone:
      shell::ShowMessage(shell::WindowMessage::RecordGone);
      break;
    case HitState::HitGone:
      shell::ShowMessage(shell::WindowMessage::HitGone);
      break;
    case HitState::TooLarge:
      shell::ShowMessage(Message::TooLargeToView);
      break;
  }
}

void FinderWindow::StopAll() {
  if (run_) stopping_.push_back(std::move(run_));
  for (const std::unique_ptr<FindRun>& run : stopping_) run->Stop();
  stopping_.clear();  // each waits for its thread
}

void FinderWindow::closeEvent(QCloseEvent* event) {
  // Before the program can end: a search must not outlive the store it reads.
  StopAll();
  QWidget::closeEvent(event);
}

void OpenFinderWindow(const Store& store, HitOpener opener) {
  // A closed window may still be finishing a handler; it counts as gone.
  static QPointer<FinderWindow> open;
  if (shell::ShowAgain(open)) return;
  auto* window = new FinderWindow(store, std::move(opener));
  open = window;
  window->show();
  window->activateWindow();
}

}  // namespace veltrano::finder
