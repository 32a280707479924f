#include "store/messages.h"

namespace veltrano {

std::u8string_view MessageText(Message message) {
  switch (message) {
    case Message::None:
      return u8"";
    case Message::Loaded:
      return u8"加载完毕";
    case Message::Added:
      return u8"添加成功";
    case Message::AddFailed:
      return u8"添加失败";
    case Message::TooLargeToView:
      return u8"文件过大无法加载";
    case Message::Deduplicated:
      return u8"去重完毕";
    case Message::InvalidProductId:
      return u8"宝贝id无效";
    case Message::MainWindowClosed:
      return u8"主窗口已关闭，无法打开这条记录";
    case Message::ProductGone:
      return u8"这个宝贝已不存在";
  }
  return u8"";
}

}  // namespace veltrano
