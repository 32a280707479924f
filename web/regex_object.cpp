#include "web/regex_object.h"

#include <unicode/utf16.h>

#include "platform/com_initialization.h"
#include "platform/stored_text.h"
#include "text/primitives.h"
#include "web/text_between.h"

namespace veltrano {
namespace {

Text FromUnits(std::u16string_view units) {
  return Text::Raw(platform::Cp936FromUtf16Replacing(units));
}

std::u16string ToUnits(TextView text) {
  return platform::Utf16FromCp936Replacing(text.raw());
}

// Where the next search of a global scan begins: after an empty match, one
// character further, a surrogate pair stepped over whole.
std::size_t NextSearchStart(std::u16string_view subject, const platform::RegexMatch& match) {
  if (match.end > match.start) return match.end;
  const bool pair = match.end + 1 < subject.size() && U16_IS_LEAD(subject[match.end]) &&
                    U16_IS_TRAIL(subject[match.end + 1]);
  return match.end + (pair ? 2 : 1);
}

}  // namespace

RegexObject::RegexObject() {
  platform::ComInitialize();
}

RegexObject::~RegexObject() {
  platform::ComUninitialize();
}

bool RegexObject::Search(TextView pattern, TextView subject, SearchOptions options) {
  matches_.reset();
  const std::u16string units =
      ToUnits(options.quotePlaceholder ? QuotesFromPlaceholders(pattern) : Text(pattern));
  expression_ = Expression{
      units, options,
      platform::CompiledRegex::Compile(
          units, {.ignoreCase = !options.caseSensitive, .multiline = options.multiline})};
  subject_ = ToUnits(subject);
  matches_ = Execute();
  return matches_.has_value();
}

std::optional<std::vector<platform::RegexMatch>> RegexObject::Execute() const {
  if (!expression_ || !expression_->compiled) return std::nullopt;
  std::vector<platform::RegexMatch> found;
  platform::RegexMatch match;
  for (std::size_t start = 0; start <= subject_.size(); start = NextSearchStart(subject_, match)) {
    const platform::MatchOutcome outcome = expression_->compiled->FindFrom(subject_, start, match);
    if (outcome == platform::MatchOutcome::Failed) return std::nullopt;
    if (outcome == platform::MatchOutcome::NotFound) break;
    found.push_back(match);
    if (!expression_->options.global) break;
  }
  return found;
}

Text RegexObject::PatternText() const {
  return expression_ ? FromUnits(expression_->pattern) : Text();
}

Text RegexObject::ReplaceMatches(TextView replacement) const {
  const std::optional<std::vector<platform::RegexMatch>> found = Execute();
  if (!found) return Text();
  const std::u16string with = ToUnits(replacement);
  std::u16string result;
  std::size_t copied = 0;
  for (const platform::RegexMatch& match : *found) {
    result += Piece(copied, match.start);
    for (std::size_t i = 0; i < with.size(); ++i) {
      const char16_t next = i + 1 < with.size() ? with[i + 1] : u'\0';
      const std::size_t group = next >= u'1' && next <= u'9' ? next - u'0' : 0;
      if (with[i] != u'$') {
        result += with[i];
        continue;
      }
      if (next == u'$') {
        result += u'$';
      } else if (next == u'&') {
        result += Piece(match.start, match.end);
      } else if (next == u'`') {
        result += Piece(0, match.start);
      } else if (next == u'\'') {
        result += Piece(match.end, subject_.size());
      } else if (group != 0 && group <= match.groups.size()) {
        if (const auto& span = match.groups[group - 1]) result += Piece(span->first, span->second);
      } else {
        result += u'$';  // not a replacement pattern: the dollar sign stands for itself
        continue;
      }
      ++i;
    }
    copied = match.end;
  }
  result += Piece(copied, subject_.size());
  return FromUnits(result);
}

long RegexObject::MatchCount() const {
  return matches_ ? static_cast<long>(matches_->size()) : 0;
}

const platform::RegexMatch* RegexObject::MatchAt(long matchIndex) const {
  if (!matches_ || matchIndex < 1 || static_cast<std::size_t>(matchIndex) > matches_->size())
    return nullptr;
  return &(*matches_)[matchIndex - 1];
}

std::u16string_view RegexObject::Piece(std::size_t start, std::size_t end) const {
  return std::u16string_view(subject_).substr(start, end - start);
}

Text RegexObject::MatchText(long matchIndex, long* position) const {
  const platform::RegexMatch* match = MatchAt(matchIndex);
  return PieceWithPosition(match, match ? Piece(match->start, match->end) : std::u16string_view(),
                           position);
}

Text RegexObject::SubMatchText(long matchIndex, long subIndex, long* position) const {
  const platform::RegexMatch* match = MatchAt(matchIndex);
  std::u16string_view piece;
  if (match && subIndex >= 1 && static_cast<std::size_t>(subIndex) <= match->groups.size()) {
    if (const auto& span = match->groups[subIndex - 1]) piece = Piece(span->first, span->second);
  }
  return PieceWithPosition(match, piece, position);
}

// The position is found by searching the code page 936 subject for the piece,
// starting at the byte position given by the match's UTF-16 index: before the match
// whenever double-byte characters precede it, so the first occurrence from there
// counts.
Text RegexObject::PieceWithPosition(const platform::RegexMatch* match, std::u16string_view piece,
                                    long* position) const {
  const Text text = FromUnits(piece);
  if (position) {
    const bool ignoreCase = expression_ && !expression_->options.caseSensitive;
    const long start = match ? static_cast<long>(match->start) : 0;
    const long found =
        Find(FromUnits(subject_), text, start, ignoreCase ? Case::Ignored : Case::Significant);
    *position = found == -1 ? -2 : found - 1;
  }
  return text;
}

long RegexObject::SubMatchCount() const {
  const platform::RegexMatch* first = MatchAt(1);
  return first ? static_cast<long>(first->groups.size()) : 0;
}

}  // namespace veltrano
