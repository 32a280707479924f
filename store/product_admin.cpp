#include "store/product_admin.h"

#include <optional>

#include "platform/stored_text.h"
#include "store/product_folders.h"
#include "store/record_files.h"

namespace veltrano {
namespace {

using platform::kPathSeparator;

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
  store.files.DeleteTree(store.root + productId);
  return {true, Message::None};
}

}  // namespace veltrano
