#include "store/record_files.h"

#include <array>
#include <new>
#include <string_view>

#include "store/date_time_text.h"
#include "store/entry_format.h"
#include "store/product_folders.h"
#include "store/whole_file.h"

namespace veltrano {
namespace {

Text ProductFolder(const Store& store, TextView comboText) {
  return store.root + ProductIdOf(comboText) + platform::kPathSeparator;
}

}  // namespace

bool AppendLogLine(const Store& store, platform::LockedFolder& folder, TextView message) {
  const Text line = Text(kLineEnd) + DateTimeText(store.clock.Now()) + kLogGap + message;
  const std::array<std::string_view, 1> pieces{line.raw()};
  return folder.AppendFile(RecordFileName(RecordKind::OperationLog), pieces);
}

EditBoxOutcome ViewRecordFile(const Store& store, TextView comboText, RecordKind kind) {
  if (const Message refusal = ProductIdRefusal(store, comboText); refusal != Message::None)
    return {std::nullopt, refusal};
  try {
    platform::FileContent content = ReadWholeFile(
        store.files, ProductFolder(store, comboText) + RecordFileName(kind), kViewLimit);
    if (content.status == platform::ReadStatus::TooLarge)
      return {std::nullopt, Message::TooLargeToView};
    // The text takes the bytes over: a large record is never held twice.
    return {Text::Raw(std::move(content.bytes.raw())), Message::Loaded};
  } catch (const std::bad_alloc&) {
    return {std::nullopt, Message::TooLargeToView};
  }
}

Message AppendRecord(const Store& store, TextView comboText, TextView editText, RecordKind kind) {
  if (editText.empty()) return Message::None;
  if (const Message refusal = ProductIdRefusal(store, comboText); refusal != Message::None)
    return refusal;
  const auto folder = store.files.LockFolder(ProductFolder(store, comboText), kProductLockName);
  if (!folder) return Message::AddFailed;
  // The clock is read under the lock, so that entries stay in the order of their stamps.
  const Text header = Text(kEntrySeparator) + DateTimeText(store.clock.Now()) + kRule + kLineEnd;
  const std::array<std::string_view, 2> pieces{header.raw(), editText.raw()};
  if (!folder->AppendFile(RecordFileName(kind), pieces)) return Message::AddFailed;
  AppendLogLine(store, *folder, AppendLogMessage(kind));
  return Message::Added;
}

bool AppendOperationLog(const Store& store, TextView folder, TextView message) {
  const auto locked = store.files.LockFolder(folder, kProductLockName);
  return locked && AppendLogLine(store, *locked, message);
}

}  // namespace veltrano
