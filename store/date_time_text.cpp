#include "store/date_time_text.h"

#include <string>

#include "platform/stored_text.h"

namespace veltrano {
namespace {

void AppendNumber(Text& text, int number, TextView unit) {
  text += TextView::Raw(std::to_string(number));
  text += unit;
}

}  // namespace

Text DateTimeText(const platform::LocalDateTime& moment) {
  using platform::Cp936;
  static const Text year = Cp936(u8"年"), month = Cp936(u8"月"), day = Cp936(u8"日"),
                    hour = Cp936(u8"时"), minute = Cp936(u8"分"), second = Cp936(u8"秒");
  Text text;
  AppendNumber(text, moment.year, year);
  AppendNumber(text, moment.month, month);
  AppendNumber(text, moment.day, day);
  if (moment.second != 0) {
    AppendNumber(text, moment.hour, hour);
    AppendNumber(text, moment.minute, minute);
    AppendNumber(text, moment.second, second);
  } else if (moment.minute != 0) {
    AppendNumber(text, moment.hour, hour);
    AppendNumber(text, moment.minute, minute);
  } else if (moment.hour != 0) {
    AppendNumber(text, moment.hour, hour);
  }
  return text;
}

}  // namespace veltrano
