#include "web/cookies.h"

#include <algorithm>
#include <vector>

#include "text/primitives.h"

namespace veltrano {
namespace {

// The items, each followed by the separator, less as many bytes at the end as the
// separator has.
Text Joined(std::span<const TextView> items, TextView separator) {
  Text joined;
  for (TextView item : items) {
    joined += item;
    joined += separator;
  }
  return Text(joined.view().Slice(0, joined.size() - std::min(joined.size(), separator.size())));
}

constexpr Ascii kItemSeparator = "; ";

bool EndsWith(TextView text, TextView end) {
  return text.raw().ends_with(end.raw());
}

}  // namespace

Text MergeCookies(Text& oldCookies, Text& newCookies) {
  const Text oldText = RemoveSpaces(oldCookies);
  const Text newText = RemoveSpaces(newCookies);
  newCookies = newText;

  std::vector<TextView> merged = Split(newText, Ascii(";"));
  for (TextView item : Split(oldText, Ascii(";"))) {
    if (!HasCookieName(merged, CookieName(item))) merged.push_back(item);
  }
  std::erase_if(merged, [](TextView item) { return EndsWith(item, Ascii("=deleted")); });

  oldCookies = DistinctItems(Joined(merged, kItemSeparator), kItemSeparator);
  return oldCookies;
}

Text CookieName(TextView item) {
  const long equals = Find(item, Ascii("="));
  return TrimSpaces(equals == -1 ? item : item.Slice(0, equals - 1));
}

bool HasCookieName(std::span<const TextView> items, TextView name) {
  return std::ranges::any_of(items, [&](TextView item) { return CookieName(item).view() == name; });
}

Text DistinctItems(TextView text, TextView separator) {
  std::vector<TextView> kept;
  for (TextView item : Split(text, separator)) {
    if (FindItem(kept, item) == -1) kept.push_back(item);
  }
  return Joined(kept, separator);
}

long FindItem(std::span<const TextView> items, TextView item) {
  const auto found = std::ranges::find(items, item);
  return found == items.end() ? -1 : static_cast<long>(found - items.begin()) + 1;
}

}  // namespace veltrano
