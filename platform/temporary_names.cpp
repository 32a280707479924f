/*
 * Builds a fresh temporary suffix: the mark, then six characters, each drawn from random_device
 * out of the 62 letters and digits.
 */
#include "platform/temporary_names.h"

#include <random>

namespace veltrano::platform {

std::string NewTemporarySuffix() {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::string suffix(kTemporaryMark);
  for (std::size_t letter = 0; letter < kTemporaryLetters; ++letter)
    suffix += kLetters[random() % kLetters.size()];
  return suffix;
}

}  // namespace veltrano::platform
