#pragma once

// The outcomes of the store's operations: an operation returns one, the window shows its
// text with ShowMessage. The windows' own messages are in shell/window_messages.h.

#include <string_view>

namespace veltrano {

enum class Message {
  None,
  Loaded,
  Added,
  AddFailed,
  TooLargeToView,
  Deduplicated,
  InvalidProductId,
  // The find window's, for a hit that cannot be shown.
  MainWindowClosed,
  ProductGone,
};

// UTF-8, for the screen only: a message never reaches a file.
std::u8string_view MessageText(Message message);

}  // namespace veltrano
