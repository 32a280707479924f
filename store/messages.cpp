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
    case Message::Refreshed:
      return u8"刷新完毕";
    case Message::SelectProduct:
      return u8"请选择宝贝id";
    case Message::InvalidProductId:
      return u8"宝贝id无效";
    case Message::ConfirmDelete:
      return u8"删除数据不可恢复请谨慎操作";
    case Message::NoStorageFolder:
      return u8"程序所在的文件夹里无法建立数据文件夹baobeishuju，记录将无法保存。"
             u8"请把程序放到可以写入的文件夹中（例如解压到桌面或“文档”），或用安装程序安装。";
    case Message::PageNotOpened:
      return u8"无法打开宝贝页面，请复制地址到浏览器：";
    case Message::MainWindowClosed:
      return u8"主窗口已关闭，无法打开这条记录";
    case Message::ProductGone:
      return u8"这个宝贝已不存在";
  }
  return u8"";
}

}  // namespace veltrano
