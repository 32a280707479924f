#include "store/record_kind.h"

#include <string_view>

#include "platform/stored_text.h"

namespace veltrano {
namespace {

struct KindTexts {
  std::u8string_view fileName;
  std::u8string_view appendLogMessage;
};

// In the order of RecordKind. The log has always called the plan memo "转化计划备忘"
// although it is the promotion-plan memo.
constexpr KindTexts kKindTexts[] = {
    {u8"标题.txt", u8"关键词组合记录已添加"},
    {u8"转化关键词.txt", u8"转化关键词添加成功"},
    {u8"推广计划备忘.txt", u8"转化计划备忘添加成功"},
    {u8"操作日志.txt", u8""},
};

const KindTexts& TextsOf(RecordKind kind) {
  return kKindTexts[static_cast<std::size_t>(kind)];
}

}  // namespace

Text RecordFileName(RecordKind kind) {
  return platform::Cp936(TextsOf(kind).fileName);
}

Text AppendLogMessage(RecordKind kind) {
  return platform::Cp936(TextsOf(kind).appendLogMessage);
}

}  // namespace veltrano
