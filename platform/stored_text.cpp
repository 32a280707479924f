#include "platform/stored_text.h"

#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/icu_converter.h"
#include "text/primitives.h"

namespace veltrano::platform {
bool IsAscii(std::string_view bytes) {
  // Eight bytes at a time, a byte of 0x80 or above setting its top bit, and a look after
  // every 64: a product's number takes a step or two, a long Chinese text stops early.
  constexpr std::uint64_t kTopBits = 0x8080808080808080;
  std::uint64_t seen = 0;
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    seen |= word;
    if (at % 64 == 56 && (seen & kTopBits) != 0) return false;
  }
  for (; at < bytes.size(); ++at) seen |= static_cast<unsigned char>(bytes[at]);
  return (seen & kTopBits) == 0;
}

namespace {

// Converts one code point with a stopping converter; nothing when it has no mapping.
std::optional<std::string> Encode(UConverter& converter, UChar32 codePoint) {
  std::array<UChar, 2> units{};
  int32_t length = 0;
  UBool failed = false;
  U16_APPEND(units.data(), length, 2, codePoint, failed);
  if (failed) return std::nullopt;
  std::array<char, 8> bytes{};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t written =
      ucnv_fromUChars(&converter, bytes.data(), bytes.size(), units.data(), length, &status);
  if (U_FAILURE(status) || written <= 0) return std::nullopt;
  return std::string(bytes.data(), written);
}

std::optional<UChar32> Decode(UConverter& converter, std::string_view bytes) {
  std::array<UChar, 4> units{};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_toUChars(&converter, units.data(), units.size(), bytes.data(),
                                       static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status) || length <= 0) return std::nullopt;
  UChar32 codePoint = 0;
  int32_t offset = 0;
  U16_NEXT(units.data(), offset, length, codePoint);
  if (offset != length) return std::nullopt;
  return codePoint;
}

UConverter& StoppingCp936() {
  return ThreadConverter(Charset::WindowsCp936, Lacking::Stop);
}
UConverter& StoppingGb18030() {
  return ThreadConverter(Charset::Gb18030, Lacking::Stop);
}

// The four-byte form of a character that code page 936 lacks. GB18030 gives some of
// them (81 in the basic plane, three beyond) a double-byte code that code page 936
// uses for a private-use character; such a character swaps places with that
// private-use character and takes the four-byte form GB18030 gives to it.
std::string FourByteForm(UChar32 codePoint) {
  const std::optional<std::string> gb = Encode(StoppingGb18030(), codePoint);
  if (gb && gb->size() == 4) return *gb;
  if (gb && gb->size() == 2) {
    if (const std::optional<UChar32> privateUse = Decode(StoppingCp936(), *gb)) {
      if (const std::optional<std::string> swapped = Encode(StoppingGb18030(), *privateUse);
          swapped && swapped->size() == 4) {
        return *swapped;
      }
    }
  }
  return "?";
}

// The reverse of FourByteForm.
std::optional<UChar32> FromFourByteForm(std::string_view bytes) {
  const std::optional<UChar32> codePoint = Decode(StoppingGb18030(), bytes);
  if (!codePoint) return std::nullopt;
  if (const std::optional<std::string> cp936 = Encode(StoppingCp936(), *codePoint)) {
    // Code page 936 has this private-use character itself, so the form stands for
    // the character it swapped places with.
    return Decode(StoppingGb18030(), *cp936);
  }
  return codePoint;
}

void UnmappedToFourBytes(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                         UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* status) {
  if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR) return;
  const std::string bytes = reason == UCNV_UNASSIGNED ? FourByteForm(codePoint) : "?";
  *status = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, bytes.data(), static_cast<int32_t>(bytes.size()), 0, status);
}

UConverter& StoringConverter() {
  return ThreadStoringConverter(UnmappedToFourBytes);
}

constexpr bool IsFourByteForm(TextView text, std::size_t offset) {
  if (offset + 4 > text.size()) return false;
  const auto between = [](unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
  };
  return between(text[offset], 0x81, 0xFE) && between(text[offset + 1], 0x30, 0x39) &&
         between(text[offset + 2], 0x81, 0xFE) && between(text[offset + 3], 0x30, 0x39);
}

}  // namespace

Text StoredFromUtf16(std::u16string_view text) {
  std::string bytes(text.size() * 4, '\0');  // a unit never needs more than four bytes
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      ucnv_fromUChars(&StoringConverter(), bytes.data(), static_cast<int32_t>(bytes.size()),
                      text.data(), static_cast<int32_t>(text.size()), &status);
  bytes.resize(U_FAILURE(status) ? 0 : length);
  return Text::Raw(std::move(bytes));
}

std::u16string Utf16FromStored(TextView text) {
  if (IsAscii(text.raw())) return std::u16string(text.raw().begin(), text.raw().end());
  std::u16string result;
  result.reserve(text.size());
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (!IsFourByteForm(text, i)) {
      i += CharLength(text, i);
      continue;
    }
    result += Utf16FromCp936Replacing(text.raw().substr(runStart, i - runStart));
    const std::optional<UChar32> codePoint = FromFourByteForm(text.raw().substr(i, 4));
    if (codePoint && U_IS_SUPPLEMENTARY(*codePoint)) {
      result.push_back(U16_LEAD(*codePoint));
      result.push_back(U16_TRAIL(*codePoint));
    } else {
      result.push_back(codePoint ? static_cast<char16_t>(*codePoint) : u'\uFFFD');
    }
    i += 4;
    runStart = i;
  }
  result += Utf16FromCp936Replacing(text.raw().substr(runStart));
  return result;
}

Text StoredFromUtf8(std::string_view utf8) {
  if (IsAscii(utf8)) return Text::Raw(std::string(utf8));
  std::u16string units(utf8.size(), u'\0');  // never more units than bytes
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(units.data(), static_cast<int32_t>(units.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  units.resize(U_FAILURE(status) ? 0 : length);
  return StoredFromUtf16(units);
}

std::string Utf8FromStored(TextView text) {
  if (IsAscii(text.raw())) return std::string(text.raw());
  return Utf8FromUtf16(Utf16FromStored(text));
}

bool IsCp936(std::string_view bytes) {
  if (IsAscii(bytes)) return true;
  // Never more units than bytes.
  std::u16string units(bytes.size(), u'\0');
  UErrorCode status = U_ZERO_ERROR;
  ucnv_toUChars(&StoppingCp936(), units.data(), static_cast<int32_t>(units.size()), bytes.data(),
                static_cast<int32_t>(bytes.size()), &status);
  return U_SUCCESS(status);
}

bool IsUtf8(std::string_view bytes) {
  if (IsAscii(bytes)) return true;  // a product's number, most often: no call to ICU
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(nullptr, 0, &length, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  return status != U_INVALID_CHAR_FOUND;
}

std::string Utf8FromUtf16(std::u16string_view units) {
  std::string utf8(units.size() * 3, '\0');  // a unit never needs more than three bytes
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(utf8.data(), static_cast<int32_t>(utf8.size()), &length, units.data(),
                     static_cast<int32_t>(units.size()), 0xFFFD, nullptr, &status);
  utf8.resize(U_FAILURE(status) ? 0 : length);
  return utf8;
}

}  // namespace veltrano::platform
