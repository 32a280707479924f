#pragma once

#include <QComboBox>
#include <QWidget>

#include "shell/services.h"
#include "ui/picture_box.h"

namespace veltrano::plans {

// The second window: creates a product folder for a typed id and deletes one after a
// warning. It has no owner and is not modal; at most one is open at a time (a closed
// one may still be finishing a handler before it is freed).
class PlanWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit PlanWindow(shell::Services services);

  // The created handler, run before the window shows: the product list.
  void ListProducts();

 private:
  void CreateProduct();
  void DeleteProductAfterWarning();

  Store& store_;
  QComboBox* products_ = nullptr;
  ui::PictureBox* linkPicture_ = nullptr;
  ui::PictureBox* itemPicture_ = nullptr;
};

// Creates and shows the window, or, when it is open already, restores it or brings it
// to the front as it is.
void OpenPlanWindow(shell::Services services);

}  // namespace veltrano::plans
