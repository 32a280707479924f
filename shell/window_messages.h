#pragma once

// The messages the windows give of their own, beside the outcomes of the store's
// operations (store/messages.h).

#include <string_view>

namespace veltrano::shell {

enum class WindowMessage {
  Refreshed,
  SelectProduct,
  ConfirmDelete,
  NoStorageFolder,
  PageNotOpened,  // followed by the page's address
};

std::u8string_view WindowMessageText(WindowMessage message);

}  // namespace veltrano::shell
