#include "web/http_failures.h"

#include "platform/stored_text.h"

namespace veltrano {

Text FailureText(HttpFailure failure) {
  switch (failure) {
    case HttpFailure::NoPlatform:
      return platform::Cp936(u8"700 当前系统不支持WinHttp服务!");
    case HttpFailure::BadUrl:
      return platform::Cp936(u8"701 解析URL地址失败!");
    case HttpFailure::NoSession:
      return platform::Cp936(u8"702 创建WinHttp会话失败!");
    case HttpFailure::NoConnection:
      return platform::Cp936(u8"703 创建WinHttp连接失败!");
    case HttpFailure::NoRequest:
      return platform::Cp936(u8"704 创建WinHttp请求失败!");
    case HttpFailure::TimeoutsRefused:
      return platform::Cp936(u8"705 设置超时时间失败!");
    case HttpFailure::CredentialsRefused:
      return platform::Cp936(u8"707 设置代理凭证失败!");
    case HttpFailure::CookieOptionRefused:
      return platform::Cp936(u8"708 禁止自动设置Cookies失败!");
    case HttpFailure::RedirectOptionRefused:
      return platform::Cp936(u8"709 重定向设置失败!");
    case HttpFailure::HeadersRefused:
      return platform::Cp936(u8"710 设置协议头失败!");
    case HttpFailure::SendFailed:
      return platform::Cp936(u8"711 发送请求失败!");
    case HttpFailure::NoResponse:
      return platform::Cp936(u8"712 服务器未响应!");
    case HttpFailure::ReadFailed:
      return platform::Cp936(u8"713 读取数据失败!");
  }
  return Text();
}

}  // namespace veltrano
