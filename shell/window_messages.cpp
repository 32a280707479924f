#include "shell/window_messages.h"

namespace veltrano::shell {

std::u8string_view WindowMessageText(WindowMessage message) {
  switch (message) {
    case WindowMessage::Refreshed:
      return u8"刷新完毕";
    case WindowMessage::SelectProduct:
      return u8"请选择宝贝id";
    case WindowMessage::ConfirmDelete:
      return u8"删除数据不可恢复请谨慎操作";
    case WindowMessage::NoStorageFolder:
      return u8"程序所在的文件夹里无法建立数据文件夹baobeishuju，记录将无法保存。"
             u8"请把程序放到可以写入的文件夹中（例如解压到桌面或“文档”），或用安装程序安装。";
    case WindowMessage::PageNotOpened:
      return u8"无法打开宝贝页面，请复制地址到浏览器：";
    case WindowMessage::FolderNotOpened:
      return u8"无法打开记录文件夹，请复制路径到文件管理器：";
    case WindowMessage::MainWindowClosed:
      return u8"主窗口已关闭，无法打开这条记录";
    case WindowMessage::ProductGone:
      return u8"这个宝贝已不存在";
    case WindowMessage::RecordGone:
      return u8"这条记录已不存在或无法读取";
    case WindowMessage::HitGone:
      return u8"这条记录已修改，找不到这处内容了";
  }
  return u8"";
}

}  // namespace veltrano::shell
