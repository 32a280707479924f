#include "store/record_kind.h"

#include "platform/stored_text.h"

namespace veltrano {

using platform::Cp936;

Text RecordFileName(RecordKind kind) {
  switch (kind) {
    case RecordKind::Titles:
      return Cp936(u8"标题.txt");
    case RecordKind::ConvertedKeywords:
      return Cp936(u8"转化关键词.txt");
    case RecordKind::PlanMemo:
      return Cp936(u8"推广计划备忘.txt");
    case RecordKind::OperationLog:
      return Cp936(u8"操作日志.txt");
  }
  return Text();
}

Text AppendLogMessage(RecordKind kind) {
  switch (kind) {
    case RecordKind::Titles:
      return Cp936(u8"关键词组合记录已添加");
    case RecordKind::ConvertedKeywords:
      return Cp936(u8"转化关键词添加成功");
    // The log has always called this one "转化计划备忘" although it is the promotion-plan memo.
    case RecordKind::PlanMemo:
      return Cp936(u8"转化计划备忘添加成功");
    case RecordKind::OperationLog:
      return Text();
  }
  return Text();
}

}  // namespace veltrano
