#pragma once

// The text primitives every part of the program shares. They walk a text one
// character at a time: a lead byte (0x80 or above) and the byte after it are stepped
// over together, so a match never begins at the second byte of a double-byte
// character. Positions are 1-based byte positions; "not found" is -1.

#include <cstddef>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace veltrano {

enum class Case { Significant, Ignored };

// The byte length of the character that begins at the 0-based `offset`.
constexpr std::size_t CharLength(TextView text, std::size_t offset) {
  return text[offset] >= 0x80 && offset + 1 < text.size() ? 2 : 1;
}

// Whether the byte at the 0-based `offset` begins a character, given that `boundary`
// (at or before it) does. Whatever came before, the byte after one below 0x80 begins a
// character: that one was a single-byte character or a trail byte. From there on, bytes
// of 0x80 and above pair up as lead and trail. So the answer needs only the run of such
// bytes just before `offset`, not a walk from the start.
bool BeginsCharacter(TextView text, std::size_t boundary, std::size_t offset);

// The position of the first occurrence of `what` that begins at or after `start`
// (1 or less: the beginning), or -1. An empty `what` is found at position 1 whenever
// the searched part of the text is not empty. Ignoring case folds ASCII letters only.
long Find(TextView text, TextView what, long start = 1, Case rule = Case::Significant);

bool Contains(TextView text, TextView what, Case rule = Case::Significant);

// Pieces between separators, empty ones included; no empty last piece after a
// trailing separator, and no pieces at all for an empty text.
std::vector<TextView> Split(TextView text, TextView separator);
// Calls `visit` with each piece Split gives, in order, gathering none.
template <typename Visit>
void ForEachPiece(TextView text, TextView separator, Visit&& visit);

// Every occurrence of `what`, left to right and without overlaps, replaced by `with`;
// what a replacement joins together is not searched again.
Text ReplaceAll(TextView text, TextView what, TextView with, Case rule = Case::Significant);
Text RemoveAll(TextView text, TextView what);

// Leading and trailing half-width (0x20) and full-width (0xA1 0xA1) spaces removed;
// tabs, CR and LF stay.
Text TrimSpaces(TextView text);
// Every half-width and full-width space removed.
Text RemoveSpaces(TextView text);

template <typename Visit>
void ForEachPiece(TextView text, TextView separator, Visit&& visit) {
  if (separator.empty()) {
    if (!text.empty()) visit(text);
    return;
  }
  // Jump from one occurrence of the separator's first byte to the next (a fast byte
  // search) rather than walking every character, and pass over those that turn out to
  // be trail bytes.
  const std::string_view raw = text.raw();
  const char first = separator.raw().front();
  std::size_t pieceStart = 0;
  std::size_t boundary = 0;  // a character begins here
  for (std::size_t at = raw.find(first); at != std::string_view::npos;
       at = raw.find(first, boundary)) {
    // After a byte below 0x80 a character begins, without looking further back.
    if (at > boundary && text[at - 1] >= 0x80 && !BeginsCharacter(text, boundary, at)) {
      boundary = at + 1;  // the byte after a trail byte
    } else if (raw.substr(at).starts_with(separator.raw())) {
      visit(text.Slice(pieceStart, at - pieceStart));
      pieceStart = boundary = at + separator.size();
    } else {
      boundary = at + CharLength(text, at);
    }
  }
  if (pieceStart < text.size()) visit(text.Slice(pieceStart));
}

}  // namespace veltrano
