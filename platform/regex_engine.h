#pragma once

// Regular expressions over UTF-16 with the syntax of the Windows script engine's
// RegExp as far as PCRE2 offers it: \w and \d are ASCII only, case folding follows
// Unicode, "." stops at CR and LF, "$" without multiline matches only at the very end,
// a back reference to a group that took no part matches the empty string, \uhhhh
// names a UTF-16 unit.

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace veltrano::platform {

struct RegexOptions {
  bool ignoreCase = false;
  bool multiline = false;
};

// Offsets in UTF-16 units; a group that took no part has none.
struct RegexMatch {
  std::size_t start = 0;
  std::size_t end = 0;
  std::vector<std::optional<std::pair<std::size_t, std::size_t>>> groups;
};

enum class MatchOutcome { Found, NotFound, Failed };

class CompiledRegex final {
 public:
  // Nothing when the engine rejects the pattern.
  static std::optional<CompiledRegex> Compile(std::u16string_view pattern, RegexOptions options);

  // The first match that begins at or after `offset`. Failed when the engine gives up
  // (a match limit) or the offset lies beyond the subject.
  MatchOutcome FindFrom(std::u16string_view subject, std::size_t offset, RegexMatch& match) const;
  std::size_t GroupCount() const { return groupCount_; }

 private:
  struct Code;
  explicit CompiledRegex(std::shared_ptr<const Code> code, std::size_t groupCount)
      : code_(std::move(code)), groupCount_(groupCount) {}

  std::shared_ptr<const Code> code_;
  std::size_t groupCount_ = 0;
};

}  // namespace veltrano::platform
