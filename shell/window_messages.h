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
  PageNotOpened,    // followed by the page's address
  FolderNotOpened,  // followed by the storage folder's path
  // The find window's, for a found row that cannot be shown.
  MainWindowClosed,
  ProductGone,
  RecordGone,
  HitGone,
};

std::u8string_view WindowMessageText(WindowMessage message);

}  // namespace veltrano::shell
