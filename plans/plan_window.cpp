#include "plans/plan_window.h"

#include <QPointer>
#include <QPushButton>

#include "app/item_preview_binding.h"
#include "app/place_control.h"
#include "app/product_combo.h"
#include "app/show_message.h"
#include "app/window_frame.h"
#include "store/product_admin.h"
#include "ui/pictures/program_pictures.h"
#include "ui/stored_qstring.h"
#include "ui/transparent_label.h"

namespace veltrano::plans {

using app::Place;

PlanWindow::PlanWindow(app::Services services) : store_(services.store) {
  app::SetUpFixedWindow(this, QStringLiteral("计划管理"), QSize(516, 318));

  Place<ui::TransparentLabel>(this, "透明标签2", {53, 11, 52, 32}, QStringLiteral("商品id："));
  products_ = Place<QComboBox>(this, "组合框1", {113, 19, 152, 20});
  app::SetUpComboBox(products_, true);
  auto* create = Place<QPushButton>(this, "按钮1", {296, 18, 72, 24}, QStringLiteral("创建"));
  auto* remove = Place<QPushButton>(this, "按钮2", {377, 18, 72, 24}, QStringLiteral("删除"));
  linkPicture_ = app::PlaceLinkPicture(this, "图片框1", {456, 16, 32, 24},
                                       palette().color(QPalette::Button), ui::LinkPictureBytes());
  itemPicture_ = Place<ui::PictureBox>(this, "图片框2", QRect{16, 66, 200, 200}, Qt::white);

  new app::ItemPreviewBinding(services.itemPreview, products_, itemPicture_, linkPicture_);

  setTabOrder(products_, create);
  setTabOrder(create, remove);
  connect(create, &QPushButton::clicked, this, &PlanWindow::CreateProduct);
  connect(remove, &QPushButton::clicked, this, &PlanWindow::DeleteProductAfterWarning);

  app::FillProductCombo(products_, store_);
}

void PlanWindow::CreateProduct() {
  const FolderChangeOutcome outcome = CreateProductFolder(store_, app::ComboText(products_));
  app::ShowMessage(outcome.message);
  if (outcome.refillList) app::FillProductCombo(products_, store_);
}

void PlanWindow::DeleteProductAfterWarning() {
  if (products_->currentText().isEmpty()) return;
  if (const Message refusal = ProductIdRefusal(store_, app::ComboText(products_));
      refusal != Message::None) {
    app::ShowMessage(refusal);
    return;
  }
  if (app::ShowMessage(ui::ToQString(MessageText(Message::ConfirmDelete)), app::kYesNoButtons) !=
      app::kAnswerYes) {
    return;
  }
  const FolderChangeOutcome outcome = DeleteProductFolder(store_, app::ComboText(products_));
  app::ShowMessage(outcome.message);
  if (outcome.refillList) app::FillProductCombo(products_, store_);
}

void OpenPlanWindow(app::Services services) {
  static QPointer<PlanWindow> open;
  if (!open) {
    open = new PlanWindow(services);
    open->show();
    open->activateWindow();
    return;
  }
  if (open->isMinimized()) {
    open->showNormal();
  } else {
    open->raise();
    open->activateWindow();
  }
}

}  // namespace veltrano::plans
