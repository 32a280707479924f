#include "app/main_window.h"

#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <new>

#include "app/records_menu.h"
#include "shell/combo_box.h"
#include "shell/item_preview_binding.h"
#include "shell/place_control.h"
#include "shell/product_combo.h"
#include "shell/show_message.h"
#include "shell/window_frame.h"
#include "shell/window_handlers.h"
#include "store/deduplicate.h"
#include "store/record_files.h"
#include "ui/pictures/program_pictures.h"
#include "ui/stored_qstring.h"
#include "ui/transparent_label.h"

namespace veltrano::app {

using shell::ComboText;
using shell::ConnectHandler;
using shell::FillProductCombo;
using shell::ItemPreviewBinding;
using shell::Place;
using shell::PlaceLinkPicture;
using shell::SetUpFixedWindow;
using shell::ShowMessage;
using shell::WindowMessage;

namespace {

constexpr std::array kAppendKinds{RecordKind::Titles, RecordKind::ConvertedKeywords,
                                  RecordKind::PlanMemo};
constexpr std::array kViewKinds{RecordKind::Titles, RecordKind::ConvertedKeywords,
                                RecordKind::PlanMemo, RecordKind::OperationLog};

QComboBox* PlaceComboBox(QWidget* parent, const char* name, QRect geometry,
                         const QStringList& entries) {
  auto* combo = Place<shell::ComboBox>(parent, name, geometry, false);
  combo->addItems(entries);
  combo->setCurrentIndex(-1);
  return combo;
}

}  // namespace

MainWindow::MainWindow(shell::Services services, ZipFileDialogs& zipDialogs, TextView runFolder)
    : services_(services), store_(services.store) {
  SetUpFixedWindow(this, QStringLiteral("Veltrano"), QSize(1050, 679));
  QMenu* plans = menuBar()->addMenu(QStringLiteral("计划管理"));
  ConnectHandler(plans->addAction(QStringLiteral("新建以及管理")), &QAction::triggered, this,
                 &MainWindow::RequestPlanManagement);
  QMenu* find = menuBar()->addMenu(QStringLiteral("查找"));
  QAction* findEverywhere = find->addAction(QStringLiteral("在所有记录中查找"));
  findEverywhere->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  connect(findEverywhere, &QAction::triggered, this, &MainWindow::findRequested);
  new RecordsMenu(this, store_, zipDialogs, [this] { FillProductCombo(products_, store_); });
  BuildControls();

  store_.root = OpenStoreRoot(store_.files, runFolder);
  if (!HasStorageFolder(store_.files, runFolder)) ShowMessage(WindowMessage::NoStorageFolder);
  FillProductCombo(products_, store_);
}

void MainWindow::BuildControls() {
  auto* client = new QWidget(this);
  setCentralWidget(client);

  Place<ui::TransparentLabel>(client, "透明标签2", {7, 12, 65, 32}, QStringLiteral("已创建商品："));
  products_ = PlaceComboBox(client, "组合框1", {82, 18, 152, 20}, {});
  refreshPicture_ =
      PlaceLinkPicture(client, "图片框1", {242, 10, 40, 32}, Qt::white, ui::RefreshPictures());
  linkPicture_ = PlaceLinkPicture(client, "图片框2", {290, 13, 25, 25},
                                  palette().color(QPalette::Button), ui::MainLinkPictures());

  auto* records =
      Place<QGroupBox>(client, "分组框1", {6, 54, 1032, 560}, QStringLiteral("操作记录"));
  records->setAlignment(Qt::AlignLeft);
  Place<ui::TransparentLabel>(records, "透明标签1", {9, 24, 56, 24}, QStringLiteral("操作选项："));
  appendKinds_ = PlaceComboBox(records, "组合框3", {70, 26, 115, 20},
                               {QStringLiteral("组合标题记录"), QStringLiteral("转化关键词记录"),
                                QStringLiteral("推广计划备忘")});
  auto* append = Place<QPushButton>(records, "按钮1", {196, 21, 104, 28}, QStringLiteral("执行"));
  Place<ui::TransparentLabel>(records, "透明标签4", {325, 24, 56, 24},
                              QStringLiteral("操作选项："));
  viewKinds_ = PlaceComboBox(records, "组合框4", {386, 26, 115, 20},
                             {QStringLiteral("标题组合记录"), QStringLiteral("转化关键词记录"),
                              QStringLiteral("推广计划记录"), QStringLiteral("日志")});
  auto* view = Place<QPushButton>(records, "按钮4", {510, 21, 104, 28}, QStringLiteral("查看"));
  auto* deduplicate =
      Place<QPushButton>(records, "按钮3", {626, 20, 104, 28}, QStringLiteral("去重"));
  editBox_ = Place<ui::EditBox>(records, "编辑框1", {7, 53, 793, 496});
  itemPicture_ = Place<ui::PictureBox>(records, "图片框3", QRect{814, 345, 200, 200}, Qt::white);

  ConnectHandler(append, &QPushButton::clicked, this, &MainWindow::AppendRecordOfChosenKind);
  ConnectHandler(view, &QPushButton::clicked, this, &MainWindow::ViewRecordOfChosenKind);
  ConnectHandler(deduplicate, &QPushButton::clicked, this, &MainWindow::DeduplicateEditBox);
  ConnectHandler(refreshPicture_, &ui::PictureBox::pressed, this, &MainWindow::RefreshProductList);
  itemPreview_ =
      new ItemPreviewBinding(services_.itemPreview, products_, itemPicture_, linkPicture_);

  setTabOrder(products_, appendKinds_);
  setTabOrder(appendKinds_, append);
  setTabOrder(append, viewKinds_);
  setTabOrder(viewKinds_, view);
  setTabOrder(view, deduplicate);
  setTabOrder(deduplicate, editBox_);
}

bool MainWindow::ProductChosen() {
  if (!products_->currentText().isEmpty()) return true;
  ShowMessage(WindowMessage::SelectProduct);
  return false;
}

void MainWindow::AppendRecordOfChosenKind() {
  const int chosen = appendKinds_->currentIndex();
  if (chosen < 0 || !ProductChosen()) return;
  ShowMessage(
      AppendRecord(store_, ComboText(products_), editBox_->StoredText(), kAppendKinds[chosen]));
}

void MainWindow::ViewRecordOfChosenKind() {
  const int chosen = viewKinds_->currentIndex();
  if (chosen < 0 || !ProductChosen()) return;
  const EditBoxOutcome outcome = ViewRecordFile(store_, ComboText(products_), kViewKinds[chosen]);
  try {
    if (outcome.editText) editBox_->SetStoredText(*outcome.editText);
    ShowMessage(outcome.message);
  } catch (const std::bad_alloc&) {  // the box's own copy of a large record did not fit
    ShowMessage(Message::TooLargeToView);
  }
}

void MainWindow::DeduplicateEditBox() {
  const EditBoxOutcome outcome = DeduplicateLines(editBox_->StoredText());
  editBox_->SetStoredText(*outcome.editText);
  ShowMessage(outcome.message);
}

HitState MainWindow::ShowFoundHit(const FoundHit& hit) {
  // A handler of this window: refilling the list and loading the picture let events run.
  const shell::RunningHandler running(this);
  const HitAgain found = FindHitAgain(store_, hit);
  if (found.state != HitState::There) return found.state;
  const QString id = ui::ToQString(hit.productId);
  int index = products_->findText(id, Qt::MatchExactly);
  if (index < 0) {  // made after the list was read
    FillProductCombo(products_, store_);
    index = products_->findText(id, Qt::MatchExactly);
  }
  if (index < 0) return HitState::ProductGone;
  try {
    editBox_->SetStoredText(found.record);
  } catch (const std::bad_alloc&) {  // the box's own copy of a large record did not fit
    return HitState::TooLarge;
  }
  // The box holds this record now: the combos name it at once, so that an append can
  // never go to the product chosen before.
  products_->setCurrentIndex(index);
  viewKinds_->setCurrentIndex(static_cast<int>(
      std::find(kViewKinds.begin(), kViewKinds.end(), hit.kind) - kViewKinds.begin()));
  try {
    editBox_->SelectStored(found.record, found.offset, hit.length);
  } catch (const std::bad_alloc&) {  // the record is shown whole, only not selected
  }
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  editBox_->setFocus();
  itemPreview_->ShowItemPicture();  // as when the product is picked
  return HitState::There;
}

void MainWindow::RequestPlanManagement() {
  emit planManagementRequested();
}

void MainWindow::RefreshProductList() {
  FillProductCombo(products_, store_);
  ShowMessage(WindowMessage::Refreshed);
}

}  // namespace veltrano::app
