#include "store/entry_stamp.h"

#include <array>
#include <string_view>

#include "platform/stored_text.h"
#include "store/entry_format.h"

namespace veltrano {
namespace {

bool IsDigit(char byte) {
  return byte >= '0' && byte <= '9';
}

// The length of the DateTimeText that `line` begins with, or 0: numbers, each followed
// by its unit, from the year to the day at least and to the second at most.
std::size_t DateTimeLength(std::string_view line) {
  using platform::Cp936;
  static const std::array<Text, 6> units = {Cp936(u8"年"), Cp936(u8"月"), Cp936(u8"日"),
                                            Cp936(u8"时"), Cp936(u8"分"), Cp936(u8"秒")};
  constexpr std::size_t kDateUnits = 3;
  std::size_t length = 0;
  for (std::size_t unit = 0; unit < units.size(); ++unit) {
    std::size_t digits = length;
    while (digits < line.size() && IsDigit(line[digits])) ++digits;
    if (digits == length || !line.substr(digits).starts_with(units[unit].raw()))
      return unit < kDateUnits ? 0 : length;
    length = digits + units[unit].size();
  }
  return length;
}

}  // namespace

TextView EntryStamp(TextView line, RecordKind kind) {
  const std::string_view raw = line.raw();
  const std::size_t length = DateTimeLength(raw);
  if (length == 0) return {};
  const std::string_view rest = raw.substr(length);
  const bool stamped =
      kind == RecordKind::OperationLog ? rest.starts_with(kLogGap.view()) : rest == kRule.view();
  return stamped ? line.Slice(0, length) : TextView();
}

}  // namespace veltrano
