#pragma once

// The temporary file of an append, beside the file it is to replace: the file's own
// name, a mark and six letters or digits, for instance "标题.txt.veltrano-Q3x9Zb".
// One pattern on every platform, in each one's own characters, so that what a killed
// append left behind is found wherever the store is opened next.

#include <algorithm>
#include <string>
#include <string_view>

namespace veltrano::platform {

inline constexpr std::string_view kTemporaryMark = ".veltrano-";
inline constexpr std::size_t kTemporaryLetters = 6;

// The mark and a fresh set of letters, to follow the file's name.
std::string NewTemporarySuffix();

// Whether `entry` is a temporary file of appends to `name`.
template <typename Char>
bool IsTemporaryOf(std::basic_string_view<Char> entry, std::basic_string_view<Char> name) {
  if (!entry.starts_with(name)) return false;
  entry.remove_prefix(name.size());
  if (entry.size() != kTemporaryMark.size() + kTemporaryLetters ||
      !std::equal(kTemporaryMark.begin(), kTemporaryMark.end(), entry.begin(),
                  [](char mark, Char c) { return static_cast<Char>(mark) == c; })) {
    return false;
  }
  entry.remove_prefix(kTemporaryMark.size());
  return std::all_of(entry.begin(), entry.end(), [](Char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

// Whether `entry` is the temporary file of appends to any name.
template <typename Char>
bool IsTemporary(std::basic_string_view<Char> entry) {
  constexpr std::size_t kSuffix = kTemporaryMark.size() + kTemporaryLetters;
  return entry.size() > kSuffix && IsTemporaryOf(entry, entry.substr(0, entry.size() - kSuffix));
}

}  // namespace veltrano::platform
