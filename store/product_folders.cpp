#include "store/product_folders.h"

#include <string_view>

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

bool IsPlainFolderName(TextView productId) {
  if (productId.empty() || productId == Ascii(".") || productId == Ascii("..")) return false;
  constexpr std::string_view kForbidden = "\\/:*?\"<>|";
  for (std::size_t i = 0; i < productId.size(); i += CharLength(productId, i)) {
    if (CharLength(productId, i) == 2) continue;  // a trail byte may look like "\" or "|"
    const unsigned char byte = productId[i];
    if (byte < 0x20 || byte == 0x7F ||
        kForbidden.find(static_cast<char>(byte)) != std::string_view::npos) {
      return false;
    }
  }
  return true;
}

}  // namespace veltrano
