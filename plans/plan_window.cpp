#include "plans/plan_window.h"

#include <QPointer>
#include <QPushButton>

#include "shell/combo_box.h"
#include "shell/item_preview_binding.h"
#include "shell/place_control.h"
#include "shell/product_combo.h"
#include "shell/show_message.h"
#include "shell/window_frame.h"
#include "shell/window_handlers.h"
#include "store/product_admin.h"
#include "ui/pictures/program_pictures.h"
#include "ui/transparent_label.h"

namespace veltrano::plans {

using shell::Place;

PlanWindow::PlanWindow(shell::Services services) : store_(services.store) {
  shell::SetUpFixedWindow(this, QStringLiteral("计划管理"), QSize(516, 318));

  Place<ui::TransparentLabel>(this, "透明标签2", {53, 11, 52, 32}, QStringLiteral("商品id："));
  products_ = Place<shell::ComboBox>(this, "组合框1", {113, 19, 152, 20}, true);
  auto* create = Place<QPushButton>(this, "按钮1", {296, 18, 72, 24}, QStringLiteral("创建"));
  auto* remove = Place<QPushButton>(this, "按钮2", {377, 18, 72, 24}, QStringLiteral("删除"));
  linkPicture_ = shell::PlaceLinkPicture(this, "图片框1", {456, 16, 32, 24},
                                         palette().color(QPalette::Button), ui::PlanLinkPictures());
  itemPicture_ = Place<ui::PictureBox>(this, "图片框2", QRect{16, 66, 200, 200}, Qt::white);

  new shell::ItemPreviewBinding(services.itemPreview, products_, itemPicture_, linkPicture_);

  setTabOrder(products_, create);
  setTabOrder(create, remove);
  shell::ConnectHandler(create, &QPushButton::clicked, this, &PlanWindow::CreateProduct);
  shell::ConnectHandler(remove, &QPushButton::clicked, this,
                        &PlanWindow::DeleteProductAfterWarning);
}

void PlanWindow::ListProducts() {
  shell::FillProductCombo(products_, store_);
}

void PlanWindow::CreateProduct() {
  const FolderChangeOutcome outcome = CreateProductFolder(store_, shell::ComboText(products_));
  shell::ShowMessage(outcome.message);
  if (outcome.refillList) shell::FillProductCombo(products_, store_);
}

void PlanWindow::DeleteProductAfterWarning() {
  if (products_->currentText().isEmpty()) return;
  if (const Message refusal = ProductIdRefusal(store_, shell::ComboText(products_));
      refusal != Message::None) {
    shell::ShowMessage(refusal);
    return;
  }
  if (shell::ShowMessage(shell::WindowMessage::ConfirmDelete, shell::kYesNoButtons) !=
      shell::kAnswerYes) {
    return;
  }
  const FolderChangeOutcome outcome = DeleteProductFolder(store_, shell::ComboText(products_));
  shell::ShowMessage(outcome.message);
  if (outcome.refillList) shell::FillProductCombo(products_, store_);
}

void OpenPlanWindow(shell::Services services) {
  // A closed window may still be finishing a handler; it counts as gone.
  static QPointer<PlanWindow> open;
  if (shell::ShowAgain(open)) return;
  // Known before its created handler lists the products: the menu item chosen again
  // meanwhile finds it.
  auto* window = new PlanWindow(services);
  open = window;
  window->ListProducts();
  window->show();
  window->activateWindow();
}

}  // namespace veltrano::plans
