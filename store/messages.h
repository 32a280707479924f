#pragma once

// The messages the program shows. Operations return one of them; the window shows its
// text with ShowMessage.

#include <string_view>

namespace veltrano {

enum class Message {
  None,
  Loaded,
  Added,
  AddFailed,
  TooLargeToView,
  Deduplicated,
  Refreshed,
  SelectProduct,
  InvalidProductId,
  ConfirmDelete,
  NoStorageFolder,
  PageNotOpened,  // followed by the page's address
  MainWindowClosed,
  ProductGone,
};

// UTF-8, for the screen only: a message never reaches a file.
std::u8string_view MessageText(Message message);

}  // namespace veltrano
