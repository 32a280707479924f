#pragma once

// The product's main picture, taken from its item page on the marketplace, and the
// address of that page. No failure on the way is reported: a page that cannot be had,
// or holds no picture address, ends in bytes that show no picture.

#include <cstddef>
#include <functional>
#include <optional>

#include "platform/http_transport.h"
#include "platform/plain_fetch.h"
#include "text/text.h"

namespace veltrano::preview {

// What one pick may cost the window that waits on it: the item page 20 seconds in all
// and 4 MiB (a page is a few hundred KiB; what runs on past that is no item page), the
// picture 40 seconds, so that a pick is over within a minute whatever the servers do.
// The page's transport and the picture's plain fetch are made with these bounds; a page
// cut off by either is no page, and the box stays blank.
inline constexpr int kItemPageTotalMs = 20000;
inline constexpr std::size_t kLargestItemPage = 4 * 1024 * 1024;
inline constexpr int kItemPictureTotalMs = 40000;

// What the windows fetch item pages and pictures with, for the life of the program.
struct ItemPreview {
  Text itemHost;  // the item-detail host, "host" or "host:port"
  platform::HttpTransport& transport;
  platform::PlainFetch& plainFetch;
  std::function<void()> dispatchEvents;  // lets waiting window events run during a page request
};

// The item-detail host the program was built with.
Text DefaultItemHost();

// "https://" + host + "/item.htm?&id=" + id, nothing escaped.
Text ItemPageUrl(TextView itemHost, TextView productId);

// "http:" and the piece of the item page between the first `<img data-src="` and the
// first "_50x50.jp" after it; "http:" alone when either is missing or the request fails.
Text FetchItemPictureUrl(const ItemPreview& preview, TextView productId);

// The picture bytes for the product a combo box's text names. Nothing for the empty
// text: then nothing is fetched and the picture stays as it is.
std::optional<Bytes> FetchItemPicture(const ItemPreview& preview, TextView comboText);

// The item page for the product a combo box's text names; nothing for the empty text.
std::optional<Text> ItemPageFor(const ItemPreview& preview, TextView comboText);

}  // namespace veltrano::preview
