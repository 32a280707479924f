#include "store/product_admin.h"

#include <optional>
#include <vector>

#include "platform/stored_text.h"
#include "store/product_folders.h"
#include "store/record_files.h"

namespace veltrano {
namespace {

using platform::EntryKind;
using platform::FileSystem;
using platform::FolderEntry;
using platform::kPathSeparator;

// Empties `folder` depth first. Each folder's entries are collected before any of
// them is deleted.
void EmptyFolder(FileSystem& files, TextView folder) {
  std::vector<FolderEntry> entries;
  files.ListFolder(folder, [&](const FolderEntry& entry) {
    if (!entry.name.raw().starts_with('.')) entries.push_back(entry);
  });
  for (const FolderEntry& entry : entries) {
    const Text path = Text(folder) + kPathSeparator + entry.name;
    if (entry.isFolder && !entry.isLink) {
      EmptyFolder(files, path);
      files.RemoveFolder(path);
    } else {
      files.DeleteFile(path);
    }
  }
}

// The outcome that ends an operation before it touches anything, if any.
std::optional<FolderChangeOutcome> Refusal(const Store& store, TextView comboText) {
  if (comboText.empty()) return FolderChangeOutcome{};
  if (const Message refusal = ProductIdRefusal(store, comboText); refusal != Message::None) {
    return FolderChangeOutcome{false, refusal};
  }
  return std::nullopt;
}

}  // namespace

FolderChangeOutcome CreateProductFolder(const Store& store, TextView comboText) {
  if (const auto refused = Refusal(store, comboText)) return *refused;
  const Text productId = ProductIdOf(comboText);
  const Text folder = store.root + productId;
  store.files.CreateFolder(folder);
  AppendOperationLog(store, folder + kPathSeparator, productId + platform::Cp936(u8"---创建成功"));
  return {true, Message::None};
}

FolderChangeOutcome DeleteProductFolder(const Store& store, TextView comboText) {
  if (const auto refused = Refusal(store, comboText)) return *refused;
  const Text productId = ProductIdOf(comboText);
  const Text folder = store.root + productId;
  switch (store.files.Kind(folder)) {
    case EntryKind::Folder:
      EmptyFolder(store.files, folder);
      store.files.RemoveFolder(folder);
      break;
    case EntryKind::Link:  // a product "folder" that is a link goes as a link
      store.files.DeleteFile(folder);
      break;
    case EntryKind::File:
    case EntryKind::Missing:
      break;
  }
  return {true, Message::None};
}

}  // namespace veltrano
