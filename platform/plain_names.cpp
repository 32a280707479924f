#include "platform/plain_names.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/stored_text.h"

namespace veltrano::platform {
namespace {

// What both file systems allow a name: 255 bytes of UTF-8 on Linux, 255 UTF-16 units
// on Windows, which a name of at most 255 UTF-8 bytes never exceeds.
constexpr std::size_t kNameLimit = 255;

bool IsPlainCharacter(UChar32 character) {
  constexpr std::u32string_view kForbidden = U"/\\:*?\"<>|";
  return character >= 0 && character != 0xFFFD && u_charType(character) != U_CONTROL_CHAR &&
         kForbidden.find(static_cast<char32_t>(character)) == std::u32string_view::npos;
}

// The name before its first dot, without the spaces before that dot, is a device of
// Windows in any case of letters: "con", "Com1.txt", "NUL .log". The digits include
// the superscripts one to three, which Windows takes for 1 to 3 there.
bool IsDeviceName(std::string_view utf8) {
  std::string base(utf8.substr(0, utf8.find('.')));
  while (base.ends_with(' ')) base.pop_back();
  std::transform(base.begin(), base.end(), base.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  constexpr std::array<std::string_view, 6> kDevices = {"CON", "PRN",    "AUX",
                                                        "NUL", "CONIN$", "CONOUT$"};
  if (std::find(kDevices.begin(), kDevices.end(), base) != kDevices.end()) return true;
  if (!base.starts_with("COM") && !base.starts_with("LPT")) return false;
  const std::string_view number = std::string_view(base).substr(3);
  constexpr std::array<std::string_view, 3> kSuperscripts = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
  return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') ||
         std::find(kSuperscripts.begin(), kSuperscripts.end(), number) != kSuperscripts.end();
}

}  // namespace

bool IsPlainFileName(TextView name) {
  const std::string native = Utf8FromStored(name);
  if (native.empty() || native == "." || native == ".." || native.size() > kNameLimit) return false;
  if (native.ends_with('.') || native.ends_with(' ') || IsDeviceName(native)) return false;
  const auto length = static_cast<int32_t>(native.size());
  for (int32_t at = 0; at < length;) {
    UChar32 character = 0;
    U8_NEXT(native.data(), at, length, character);
    if (!IsPlainCharacter(character)) return false;
  }
  return true;
}

}  // namespace veltrano::platform
