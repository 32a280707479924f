#include "text/primitives.h"

#include <algorithm>
#include <cstring>

#include "text/ascii_case.h"

namespace veltrano {
namespace {

// Whether `what` stands at the 0-based `offset`. When case is ignored only the
// pattern's single-byte characters are folded, so two different double-byte
// characters never compare equal.
bool MatchesAt(TextView text, std::size_t offset, TextView what, Case rule) {
  if (text.size() - offset < what.size()) return false;
  if (rule == Case::Significant) {
    return std::memcmp(text.raw().data() + offset, what.raw().data(), what.size()) == 0;
  }
  for (std::size_t i = 0; i < what.size();) {
    const std::size_t length = CharLength(what, i);
    if (length == 1) {
      if (FoldAscii(text[offset + i]) != FoldAscii(what[i])) return false;
    } else if (text[offset + i] != what[i] || text[offset + i + 1] != what[i + 1]) {
      return false;
    }
    i += length;
  }
  return true;
}

// The 0-based offset of the first occurrence at or after `from`, or npos.
std::size_t FindOffset(TextView text, TextView what, std::size_t from, Case rule) {
  for (std::size_t i = from; i < text.size(); i += CharLength(text, i)) {
    if (MatchesAt(text, i, what, rule)) return i;
  }
  return std::string_view::npos;
}

}  // namespace

long Find(TextView text, TextView what, long start, Case rule) {
  const std::size_t from = start <= 1 ? 0 : static_cast<std::size_t>(start - 1);
  if (from >= text.size()) return -1;
  if (what.empty()) return 1;
  const std::size_t offset = FindOffset(text, what, from, rule);
  return offset == std::string_view::npos ? -1 : static_cast<long>(offset) + 1;
}

bool Contains(TextView text, TextView what, Case rule) {
  return Find(text, what, 1, rule) != -1;
}

bool BeginsCharacter(TextView text, std::size_t boundary, std::size_t offset) {
  std::size_t runStart = offset;
  while (runStart > boundary && text[runStart - 1] >= 0x80) --runStart;
  return (offset - runStart) % 2 == 0;
}

std::vector<TextView> Split(TextView text, TextView separator) {
  std::vector<TextView> pieces;
  ForEachPiece(text, separator, [&pieces](TextView piece) { pieces.push_back(piece); });
  return pieces;
}

Text ReplaceAll(TextView text, TextView what, TextView with, Case rule) {
  if (what.empty()) return Text(text);
  std::string result;
  result.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t at = FindOffset(text, what, 0, rule); at != std::string_view::npos;
       at = FindOffset(text, what, copied, rule)) {
    result.append(text.raw().substr(copied, at - copied));
    result.append(with.raw());
    copied = at + what.size();
  }
  result.append(text.raw().substr(copied));
  return Text::Raw(std::move(result));
}

Text RemoveAll(TextView text, TextView what) {
  return ReplaceAll(text, what, TextView());
}

namespace {

constexpr bool IsHalfWidthSpace(TextView text, std::size_t offset) {
  return text[offset] == 0x20;
}
constexpr bool IsFullWidthSpace(TextView text, std::size_t offset) {
  return offset + 1 < text.size() && text[offset] == 0xA1 && text[offset + 1] == 0xA1;
}

}  // namespace

Text TrimSpaces(TextView text) {
  // Walk forward by characters so that a trailing "A1 A1" is only taken for a
  // full-width space where it really is one character.
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLength(text, i);
    const bool space = length == 1 ? IsHalfWidthSpace(text, i) : IsFullWidthSpace(text, i);
    if (!space) {
      begin = std::min(begin, i);
      end = i + length;
    }
    i += length;
  }
  return begin >= end ? Text() : Text(text.Slice(begin, end - begin));
}

Text RemoveSpaces(TextView text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLength(text, i);
    const bool space = length == 1 ? IsHalfWidthSpace(text, i) : IsFullWidthSpace(text, i);
    if (!space) result.append(text.raw().substr(i, length));
    i += length;
  }
  return Text::Raw(std::move(result));
}

}  // namespace veltrano
