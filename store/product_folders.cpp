#include "store/product_folders.h"

#include "text/primitives.h"

namespace veltrano {

std::vector<Text> ListSubfolders(platform::FileSystem& files, TextView folder,
                                 const std::function<void()>& afterEachEntry) {
  Text path(folder);
  if (!path.raw().ends_with(platform::kPathSeparator.view())) path += platform::kPathSeparator;
  std::vector<Text> names;
  files.ListFolder(path, [&](const platform::FolderEntry& entry) {
    if (!entry.isFolder) return;
    if (!entry.name.raw().starts_with('.')) names.push_back(entry.name);
    afterEachEntry();
  });
  return names;
}

Text ProductIdOf(TextView comboText) {
  return TrimSpaces(comboText);
}

bool IsProductId(platform::FileSystem& files, TextView productId) {
  return !productId.raw().starts_with('.') && files.IsPlainName(productId);
}

Message ProductIdRefusal(const Store& store, TextView comboText) {
  return IsProductId(store.files, ProductIdOf(comboText)) ? Message::None
                                                          : Message::InvalidProductId;
}

}  // namespace veltrano
