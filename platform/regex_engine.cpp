/*
 * Compiles UTF-16 patterns with PCRE2 and finds matches in UTF-16 subjects. Compile turns
 * RegexOptions into compile flags, records the number of capturing groups, and wraps the compiled
 * code in a shared pointer, so copies of CompiledRegex share one pattern. FindFrom makes fresh
 * match data on each call and copies PCRE2's offset pairs into RegexMatch.
 */
#include "platform/regex_engine.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace veltrano::platform {

// Holds the compiled pattern; the last CompiledRegex sharing it frees it.
struct CompiledRegex::Code {
  pcre2_code* code = nullptr;
  ~Code() { pcre2_code_free(code); }
};

std::optional<CompiledRegex> CompiledRegex::Compile(std::u16string_view pattern,
                                                    RegexOptions options) {
  const std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
      pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
  if (!context) return std::nullopt;
  // CR, LF and CRLF each end a line, for "^", "$" and ".".
  pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
  std::uint32_t flags =
      PCRE2_UTF | PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF | PCRE2_DOLLAR_ENDONLY;
  if (options.ignoreCase) flags |= PCRE2_CASELESS;
  if (options.multiline) flags |= PCRE2_MULTILINE;
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  // Made before compiling, so a failed compile leaves a null pointer, which pcre2_code_free
  // ignores.
  auto code = std::make_shared<Code>();
  code->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags,
                             &error, &errorOffset, context.get());
  if (!code->code) return std::nullopt;
  std::uint32_t groups = 0;
  // The whole match is not counted, so "(a)(b)" gives 2.
  pcre2_pattern_info(code->code, PCRE2_INFO_CAPTURECOUNT, &groups);
  return CompiledRegex(std::move(code), groups);
}

MatchOutcome CompiledRegex::FindFrom(std::u16string_view subject, std::size_t offset,
                                     RegexMatch& match) const {
  // An offset equal to the size is allowed: a pattern that can match empty may still match at the
  // end.
  if (offset > subject.size()) return MatchOutcome::Failed;
  const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
      pcre2_match_data_create_from_pattern(code_->code, nullptr), &pcre2_match_data_free);
  if (!data) return MatchOutcome::Failed;
  const int result = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()),
                                 subject.size(), offset, 0, data.get(), nullptr);
  if (result == PCRE2_ERROR_NOMATCH) return MatchOutcome::NotFound;
  if (result < 0) return MatchOutcome::Failed;

  const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data.get());
  match.start = vector[0];
  match.end = vector[1];
  // Cleared on every call, so no group of an earlier match survives; each starts as absent.
  match.groups.assign(groupCount_, std::nullopt);
  // PCRE2 returns one more than the highest group that matched: "(a)(b)?" on "a" gives 2, so group
  // 2 is never read and stays absent.
  for (std::size_t group = 1; group <= groupCount_ && group < static_cast<std::size_t>(result);
       ++group) {
    if (vector[2 * group] != PCRE2_UNSET)
      match.groups[group - 1] = {{vector[2 * group], vector[2 * group + 1]}};
  }
  return MatchOutcome::Found;
}

}  // namespace veltrano::platform
