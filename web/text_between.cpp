/*
 * Finds the text between two markers, after turning the quote placeholder in each marker into a
 * double quote.
 */
#include "web/text_between.h"

#include "platform/stored_text.h"
#include "text/primitives.h"

namespace veltrano {

Text QuotesFromPlaceholders(TextView text) {
  static const Text placeholder = platform::Cp936(u8"#引号");
  return ReplaceAll(text, placeholder, Ascii("\""));
}

Text TextBetween(TextView text, TextView left, TextView right, long start, bool ignoreCase) {
  const Case rule = ignoreCase ? Case::Ignored : Case::Significant;
  const Text leftMarker = QuotesFromPlaceholders(left);
  const long leftAt = Find(text, leftMarker, start, rule);
  if (leftAt == -1) return Text();
  const long pieceStart = leftAt + static_cast<long>(leftMarker.size());
  const long rightAt = Find(text, QuotesFromPlaceholders(right), pieceStart, rule);
  // This covers both a missing right marker (-1) and one that starts exactly where the piece
  // would.
  if (rightAt <= pieceStart) return Text();
  // Find positions are 1-based; for example, in "a[bc]d" the piece starts at 3 and "]" is at 5,
  // giving "bc".
  return Text(text.Slice(pieceStart - 1, rightAt - pieceStart));
}

}  // namespace veltrano
