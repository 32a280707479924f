#include "shell/item_preview_binding.h"

#include "shell/product_combo.h"
#include "shell/show_message.h"
#include "shell/window_handlers.h"
#include "ui/open_url.h"
#include "ui/stored_qstring.h"

namespace veltrano::shell {

ItemPreviewBinding::ItemPreviewBinding(const preview::ItemPreview& preview, QComboBox* products,
                                       ui::PictureBox* picture, ui::PictureBox* link)
    : QObject(products), preview_(preview), products_(products), picture_(picture) {
  ConnectHandler(products, &QComboBox::activated, this, &ItemPreviewBinding::ShowItemPicture);
  ConnectHandler(link, &ui::PictureBox::pressed, this, &ItemPreviewBinding::OpenItemPage);
}

void ItemPreviewBinding::ShowItemPicture() {
  const unsigned request = ++latestRequest_;
  const std::optional<Bytes> bytes = preview::FetchItemPicture(preview_, ComboText(products_));
  if (bytes && request == latestRequest_) picture_->SetPictureBytes(bytes->raw());
}

void ItemPreviewBinding::OpenItemPage() {
  const std::optional<Text> page = preview::ItemPageFor(preview_, ComboText(products_));
  if (page && !ui::OpenUrl(*page)) ShowMessage(WindowMessage::PageNotOpened, ui::ToQString(*page));
}

}  // namespace veltrano::shell
