#pragma once

// Plain references for randomized tests of the text primitives and what builds on them.

#include <random>
#include <string>
#include <vector>

namespace veltrano::testing {

// A text of up to `maxAtoms - 1` atoms picked at random.
inline std::string RandomText(const std::vector<std::string>& atoms, int maxAtoms,
                              std::mt19937& random) {
  std::string text;
  const int count = static_cast<int>(random() % static_cast<unsigned>(maxAtoms));
  for (int i = 0; i < count; ++i) text += atoms[random() % atoms.size()];
  return text;
}

// Split by walking the text one character at a time, a lead byte of 0x80 or above
// taking the byte after it along.
inline std::vector<std::string> ReferencePieces(const std::string& text,
                                                const std::string& separator) {
  std::vector<std::string> pieces;
  std::size_t pieceStart = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, separator.size(), separator) == 0) {
      pieces.push_back(text.substr(pieceStart, i - pieceStart));
      i += separator.size();
      pieceStart = i;
      continue;
    }
    i += static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < text.size() ? 2 : 1;
  }
  if (pieceStart < text.size()) pieces.push_back(text.substr(pieceStart));
  return pieces;
}

}  // namespace veltrano::testing
