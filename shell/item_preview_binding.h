#pragma once

#include <QComboBox>
#include <QObject>

#include "preview/item_preview.h"
#include "ui/picture_box.h"

namespace veltrano::shell {

// Shows the picture of the product picked in a window's combo box in its picture box,
// and opens the product's item page when its link picture is pressed.
class ItemPreviewBinding final : public QObject {
 public:
  ItemPreviewBinding(const preview::ItemPreview& preview, QComboBox* products,
                     ui::PictureBox* picture, ui::PictureBox* link);

  // The picture of the product chosen in the box: the handler of a pick, and what the
  // window calls when it chooses a product itself.
  void ShowItemPicture();

 private:
  void OpenItemPage();

  const preview::ItemPreview& preview_;
  QComboBox* products_;
  ui::PictureBox* picture_;
  // A pick made while an earlier one still loads its page runs to its end first; the
  // earlier one then finds it is no longer the latest and drops its older picture.
  unsigned latestRequest_ = 0;
};

}  // namespace veltrano::shell
