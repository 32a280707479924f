#pragma once

// Creating and deleting product folders from the plan window's combo box text.

#include "store/messages.h"
#include "store/product_folders.h"
#include "store/store.h"
#include "text/text.h"

namespace veltrano {

struct FolderChangeOutcome {
  bool refillList = false;  // the window's product list is to be read again
  Message message = Message::None;
};

// Creates the folder of the trimmed id (an existing one is kept) and logs
// "id---创建成功" in it. An empty text does nothing; a text that is no product id (see
// IsProductId) touches nothing and asks to show InvalidProductId.
FolderChangeOutcome CreateProductFolder(const Store& store, TextView comboText);

// Deletes the folder of the trimmed id with everything in it, depth first. Entries
// whose name begins with "." stay, and so does every folder above them; a symbolic
// link is removed itself and never followed. Empty and invalid texts as for creation.
FolderChangeOutcome DeleteProductFolder(const Store& store, TextView comboText);

}  // namespace veltrano
