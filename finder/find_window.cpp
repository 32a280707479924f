#include "finder/find_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPointer>
#include <QTimer>

#include "finder/hit_line_delegate.h"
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

QString KindLabel(RecordKind kind) {
  switch (kind) {
    case RecordKind::Titles:
      return QStringLiteral("组合标题记录");
    case RecordKind::ConvertedKeywords:
      return QStringLiteral("转化关键词记录");
    case RecordKind::PlanMemo:
      return QStringLiteral("推广计划备忘");
    case RecordKind::OperationLog:
      return QStringLiteral("日志");
  }
  return {};
}

QTreeWidgetItem* RowOf(const FoundHit& hit, std::size_t index) {
  const QString before = ui::ToQString(hit.line.view().Slice(0, hit.hitInLine));
  const QString marked = ui::ToQString(hit.line.view().Slice(hit.hitInLine, hit.length));
  const QString after = ui::ToQString(hit.line.view().Slice(hit.hitInLine + hit.length));
  const QString cutBefore = hit.lineCutBefore ? QStringLiteral("…") : QString();
  auto* row = new QTreeWidgetItem(
      {ui::ToQString(hit.productId), KindLabel(hit.kind), ui::ToQString(hit.stamp),
       cutBefore + before + marked + after + (hit.lineCutAfter ? QStringLiteral("…") : QString())});
  row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(index)));
  row->setData(3, kHitStartRole, static_cast<int>(cutBefore.size() + before.size()));
  row->setData(3, kHitLengthRole, static_cast<int>(marked.size()));
  return row;
}

}  // namespace

FinderWindow::FinderWindow(const Store& store, HitOpener opener)
    : store_(store), opener_(std::move(opener)) {
  shell::SetUpFixedWindow(this, QStringLiteral("在所有记录中查找"), QSize(780, 560),
                          [this] { EscapePressed(); });
  BuildControls();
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
  caseSensitive_ = Place<QCheckBox>(this, "区分大小写", {470, 48, 100, 22},
                                    QStringLiteral("区分大小写"));
  count_ = Place<QLabel>(this, "结果计数", {12, 78, 560, 20});
  progress_ = Place<QProgressBar>(this, "进度", {580, 80, 176, 16});
  progress_->setTextVisible(false);
  progress_->hide();

  results_ = Place<QTreeWidget>(this, "结果列表", {12, 104, 744, 400});
  results_->setHeaderLabels({QStringLiteral("宝贝id"), QStringLiteral("记录"),
                             QStringLiteral("时间"), QStringLiteral("内容")});
  results_->setRootIsDecorated(false);
  results_->setUniformRowHeights(true);
  results_->setItemDelegateForColumn(3, new HitLineDelegate(results_));
  results_->setColumnWidth(0, 110);
  results_->setColumnWidth(1, 100);
  results_->setColumnWidth(2, 160);

  shell::ConnectHandler(what_, &QLineEdit::returnPressed, this, &FinderWindow::StartSearch);
  shell::ConnectHandler(searchButton_, &QPushButton::clicked, this, &FinderWindow::SearchOrStop);
  connect(results_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* row) {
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
  results_->clear();
  found_.clear();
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
    QMetaObject::invokeMethod(window, &FinderWindow::TakeFound, Qt::QueuedConnection);
  });
  QTimer::singleShot(kMomentMilliseconds, this, [this, run = run_.get()] {
    if (run_.get() == run) progress_->show();
  });
}

void FinderWindow::StopSearch() {
  if (!run_) return;
  run_->Stop();
  stopping_.push_back(std::move(run_));
  searchButton_->setText(QStringLiteral("查找"));
  progress_->hide();
  ShowTally(tally_, Phase::Stopped);
}

void FinderWindow::TakeFound() {
  std::erase_if(stopping_, [](const std::unique_ptr<FindRun>& run) { return run->Take().finished; });
  if (!run_) return;
  FindRun::Batch batch = run_->Take();
  QList<QTreeWidgetItem*> rows;
  for (FoundHit& hit : batch.hits) {
    rows << RowOf(hit, found_.size());
    found_.push_back(std::move(hit));
  }
  results_->addTopLevelItems(rows);
  ShowTally(batch.tally, batch.finished ? Phase::Finished : Phase::Running);
  if (!batch.finished) return;
  run_.reset();
  searchButton_->setText(QStringLiteral("查找"));
  progress_->hide();
}

void FinderWindow::ShowTally(const FindTally& tally, Phase phase) {
  tally_ = tally;
  QString text = QStringLiteral("找到 %1 处，在 %2 个商品中").arg(tally.hits).arg(tally.products);
  if (tally.hits > listLimit_) text += QStringLiteral("，列出前 %1 处").arg(listLimit_);
  if (phase == Phase::Running) text = QStringLiteral("正在查找… ") + text;
  if (phase == Phase::Stopped) text = QStringLiteral("已停止：") + text;
  count_->setText(text);
  progress_->setRange(0, static_cast<int>(tally.productsTotal));
  progress_->setValue(static_cast<int>(tally.productsSearched));
}

void FinderWindow::OpenHit(const QTreeWidgetItem* row) {
  if (row == nullptr) return;
  const auto index = static_cast<std::size_t>(row->data(0, Qt::UserRole).toULongLong());
  if (index >= found_.size()) return;
  if (!opener_(found_[index])) shell::ShowMessage(Message::MainWindowClosed);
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

void OpenFindWindow(const Store& store, HitOpener opener) {
  // A closed window may still be finishing a handler; it counts as gone.
  static QPointer<FinderWindow> open;
  if (shell::ShowAgain(open)) return;
  auto* window = new FinderWindow(store, std::move(opener));
  open = window;
  window->show();
  window->activateWindow();
}

}  // namespace veltrano::finder
