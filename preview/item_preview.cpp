#include "preview/item_preview.h"

#include "text/primitives.h"
#include "web/http_access.h"
#include "web/text_between.h"

namespace veltrano::preview {

Text DefaultItemHost() {
  return Ascii(VELTRANO_ITEM_HOST);
}

Text ItemPageUrl(TextView itemHost, TextView productId) {
  return Text("https://") + itemHost + Ascii("/item.htm?&id=") + productId;
}

Text FetchItemPictureUrl(const ItemPreview& preview, TextView productId) {
  HttpAccessArguments page;
  page.url = ItemPageUrl(preview.itemHost, productId);
  const Text pageText = HttpAccess(page, preview.transport, preview.dispatchEvents);
  return Text("http:") + TextBetween(pageText, Ascii("<img data-src=\""), Ascii("_50x50.jp"));
}

std::optional<Bytes> FetchItemPicture(const ItemPreview& preview, TextView comboText) {
  if (comboText.empty()) return std::nullopt;
  return preview.plainFetch.FetchUrlBytes(FetchItemPictureUrl(preview, TrimSpaces(comboText)));
}

std::optional<Text> ItemPageFor(const ItemPreview& preview, TextView comboText) {
  if (comboText.empty()) return std::nullopt;
  return ItemPageUrl(preview.itemHost, TrimSpaces(comboText));
}

}  // namespace veltrano::preview
