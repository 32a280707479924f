#include "store/deduplicate.h"

#include <string_view>
#include <unordered_set>
#include <vector>

#include "text/primitives.h"

namespace veltrano {

EditBoxOutcome DeduplicateLines(TextView editText) {
  constexpr Ascii kLineEnd = "\r\n";
  const std::vector<TextView> lines = Split(editText, kLineEnd);
  std::unordered_set<std::string_view> seen;
  seen.reserve(lines.size());
  std::string result;
  result.reserve(editText.size() + kLineEnd.view().size());
  for (const TextView line : lines) {
    if (!seen.insert(line.raw()).second) continue;
    result.append(line.raw());
    result.append(kLineEnd.view());
  }
  return {Text::Raw(std::move(result)), Message::Deduplicated};
}

}  // namespace veltrano
