// What the window shows after a backup or a restore: UTF-8 for the screen, names of
// products and files as a person reads them.

#include <array>
#include <string>
#include <vector>

#include "platform/stored_text.h"
#include "store/backup.h"
#include "store/restore.h"

namespace veltrano {
namespace {

// Each list of the restore's summary shows this many names, then how many more there are.
constexpr std::size_t kListed = 30;

std::u8string Number(std::uint64_t n) {
  const std::string digits = std::to_string(n);
  return std::u8string(digits.begin(), digits.end());
}

std::u8string Shown(std::string_view utf8) {
  return std::u8string(utf8.begin(), utf8.end());
}

std::u8string Shown(TextView text) {
  return Shown(platform::Utf8FromStored(text));
}

std::u8string_view ChangeText(FileChange change) {
  switch (change) {
    case FileChange::Created:
      return u8"新建";
    case FileChange::Extended:
      return u8"续写（备份较新，补上了本机没有的部分）";
    case FileChange::Merged:
      return u8"合并（两边分开后都写过，本机内容不变，其后加上备份中本机没有的条目）";
    case FileChange::Unchanged:
      return u8"未变";
    case FileChange::Kept:
      return u8"保留本机（两边不同，本机文件不变）";
    case FileChange::Failed:
      return u8"失败（无法读取或写入本机文件）";
  }
  return u8"";
}

std::u8string_view RefusalText(Refusal why) {
  switch (why) {
    case Refusal::NotInStore:
      return u8"不在baobeishuju的宝贝文件夹中";
    case Refusal::BadName:
      return u8"名称无效";
    case Refusal::NameTaken:
      return u8"与另一项同名（Windows不区分大小写）";
    case Refusal::NotAFile:
      return u8"不是普通文件";
    case Refusal::Encrypted:
      return u8"有密码保护";
    case Refusal::TooLarge:
      return u8"文件过大";
    case Refusal::Damaged:
      return u8"已损坏或大小不符";
  }
  return u8"";
}

// The lines of a list, the first kListed of them.
template <typename Item, typename Line>
void AddList(std::u8string& text, std::u8string_view heading, const std::vector<Item>& items,
             const Line& line) {
  if (items.empty()) return;
  text += u8"\n" + std::u8string(heading) + u8"：";
  for (std::size_t at = 0; at < items.size() && at < kListed; ++at)
    text += u8"\n  " + line(items[at]);
  if (items.size() > kListed) text += u8"\n  …另有" + Number(items.size() - kListed) + u8"项";
}

}  // namespace

std::u8string BackupSummary(const BackupOutcome& outcome) {
  switch (outcome.status) {
    case BackupStatus::Written:
      return u8"备份完成：" + Number(outcome.products) + u8"个宝贝，" + Number(outcome.files) +
             u8"个文件，共" + Number(outcome.bytes) + u8"字节";
    case BackupStatus::Cancelled:
      return u8"备份已取消，没有保存备份文件";
    case BackupStatus::RefusedPlace:
      return u8"备份不能保存在宝贝文件夹里，文件名也须有效：请另选位置";
    case BackupStatus::CannotCreate:
      return u8"无法在所选文件夹中创建备份文件";
    case BackupStatus::CannotRead:
      return u8"无法读取" + Shown(outcome.failedPath) + u8"，没有保存备份文件";
    case BackupStatus::CannotWrite:
      return u8"写入备份文件失败（磁盘可能已满），没有保存备份文件";
  }
  return u8"";
}

std::u8string RestoreSummary(const RestoreOutcome& outcome) {
  if (outcome.status == RestoreStatus::CannotOpen)
    return u8"无法打开备份文件：它不是zip文件，或已损坏";
  std::u8string text = outcome.status == RestoreStatus::Cancelled
                           ? u8"恢复已取消，取消前恢复的内容已保留。"
                           : u8"恢复完成。";
  std::array<std::vector<RestoredFile>, 6> byChange;
  for (const RestoredFile& file : outcome.files)
    byChange[static_cast<std::size_t>(file.change)].push_back(file);
  text += u8"新建宝贝" + Number(outcome.createdProducts.size()) + u8"个";
  for (const FileChange change : {FileChange::Created, FileChange::Extended, FileChange::Merged,
                                  FileChange::Unchanged, FileChange::Kept, FileChange::Failed}) {
    const std::u8string_view name = ChangeText(change);
    text += u8"，" + std::u8string(name.substr(0, name.find(u8"（"))) +
            Number(byChange[static_cast<std::size_t>(change)].size()) + u8"个文件";
  }
  text += u8"，拒绝" + Number(outcome.refused.size()) + u8"项。";
  AddList(text, u8"新建的宝贝", outcome.createdProducts, [](const Text& id) { return Shown(id); });
  for (const FileChange change : {FileChange::Merged, FileChange::Extended, FileChange::Created,
                                  FileChange::Kept, FileChange::Failed}) {
    AddList(text, ChangeText(change), byChange[static_cast<std::size_t>(change)],
            [](const RestoredFile& file) {
              return Shown(file.productId) + u8"/" + Shown(file.fileName);
            });
  }
  AddList(text, u8"拒绝的项", outcome.refused, [](const RefusedEntry& entry) {
    return Shown(entry.name) + u8"：" + std::u8string(RefusalText(entry.why));
  });
  return text;
}

}  // namespace veltrano
