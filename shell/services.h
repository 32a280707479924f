#pragma once

#include "preview/item_preview.h"
#include "store/store.h"

namespace veltrano::shell {

// What the windows work with. It belongs to the program's entry and outlives every
// window; StoreRoot is set once, by the main window's start-up handler.
struct Services {
  Store& store;
  const preview::ItemPreview& itemPreview;
};

}  // namespace veltrano::shell
