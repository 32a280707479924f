/*
 * Turns stored texts into UTF-8 file system names and checks whether one is a single plain entry
 * name. A plain name is not empty, ".", or "..", is at most NAME_MAX bytes, and holds no
 * separator, control character, Windows-reserved punctuation or undecodable byte.
 */
#include "platform/native_names.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <climits>

#include "platform/stored_text.h"

namespace veltrano::platform {
namespace {

bool IsPlainCharacter(UChar32 character) {
  constexpr std::u32string_view kForbidden = U"/\\:*?\"<>|";
  return character >= 0 && character != 0xFFFD && u_charType(character) != U_CONTROL_CHAR &&
         kForbidden.find(static_cast<char32_t>(character)) == std::u32string_view::npos;
}

}  // namespace

std::string NativeName(TextView path) {
  return Utf8FromStored(path);
}

bool IsPlainNativeName(TextView name) {
  const std::string native = NativeName(name);
  if (native.empty() || native == "." || native == ".." || native.size() > NAME_MAX) return false;
  const auto length = static_cast<int32_t>(native.size());
  for (int32_t at = 0; at < length;) {
    UChar32 character = 0;
    // U8_NEXT gives a negative character for a malformed sequence, which IsPlainCharacter refuses
    // along with U+FFFD.
    U8_NEXT(native.data(), at, length, character);
    if (!IsPlainCharacter(character)) return false;
  }
  return true;
}

}  // namespace veltrano::platform
