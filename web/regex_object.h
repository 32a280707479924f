#pragma once

// A regular-expression object that behaves like the Windows script engine's RegExp:
// one search at a time, whose matches can then be read by 1-based index. Nothing
// fails loudly: a read that finds no expression, match or group gives the empty text
// or 0. Each object counts one COM initialisation of its thread while it lives
// (com_initialization.h).
//
// This is the system's general regular-expression object, kept whole on purpose: the
// program itself runs one search, for the charset a page names, but every option,
// replacement and reading of matches below works as the object defines it. What the
// program does not call is no dead code to trim.

#include <optional>
#include <string>
#include <vector>

#include "platform/regex_engine.h"
#include "text/text.h"

namespace veltrano {

struct SearchOptions {
  bool caseSensitive = false;
  bool multiline = true;
  bool global = true;             // every match, not just the first
  bool quotePlaceholder = false;  // "#引号" in the pattern stands for a double quote
};

class RegexObject final {
 public:
  RegexObject();
  ~RegexObject();
  RegexObject(const RegexObject&) = delete;
  RegexObject& operator=(const RegexObject&) = delete;

  // True when the search ran, even if it found nothing; false when the engine rejects
  // the pattern.
  bool Search(TextView pattern, TextView subject, SearchOptions options = {});

  Text PatternText() const;
  // The subject with the first match, or every match for a global search, replaced.
  // The replacement may use $1 to $9, $& (the match), $` (the text before it), $'
  // (the text after it) and $$ (a dollar sign).
  Text ReplaceMatches(TextView replacement) const;
  long MatchCount() const;
  // `position`, when given, receives the 0-based byte offset of the returned piece in
  // the subject, searched for from the match's start, or -2 when it is not found.
  Text MatchText(long matchIndex, long* position = nullptr) const;
  Text SubMatchText(long matchIndex, long subIndex, long* position = nullptr) const;
  // The number of capture groups, when the last search found anything.
  long SubMatchCount() const;

 private:
  struct Expression {
    std::u16string pattern;
    SearchOptions options;
    std::optional<platform::CompiledRegex> compiled;  // none: the engine rejected it
  };

  // Every match (or the first) of the expression in the subject; none when the
  // engine failed.
  std::optional<std::vector<platform::RegexMatch>> Execute() const;
  const platform::RegexMatch* MatchAt(long matchIndex) const;
  std::u16string_view Piece(std::size_t start, std::size_t end) const;
  Text PieceWithPosition(const platform::RegexMatch* match, std::u16string_view piece,
                         long* position) const;

  std::optional<Expression> expression_;
  std::optional<std::vector<platform::RegexMatch>> matches_;
  std::u16string subject_;
};

}  // namespace veltrano
