// Stored texts as Windows names them: UTF-16, converted from code page 936 without loss
// (stored_text.h), and paths in the form the wide file functions take at any length.

#include <windows.h>

#include <algorithm>

#include "platform/stored_text.h"
#include "platform/system_files.h"

namespace veltrano::platform::system {
namespace {

constexpr std::wstring_view kLongPrefix = LR"(\\?\)";

std::wstring WideFromStored(TextView text) {
  const std::u16string units = Utf16FromStored(text);
  return std::wstring(units.begin(), units.end());
}

std::wstring FullPath(const std::wstring& path) {
  const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return {};
  full.resize(length);
  return full;
}

}  // namespace

// "\\?\C:\shop\baobeishuju" or "\\?\UNC\server\share\...", with "\" as the separator
// and none at the end but a drive's root's.
SystemString SystemPath(TextView path) {
  std::wstring wide = WideFromStored(path);
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  if (!wide.starts_with(kLongPrefix)) {
    // Resolves "." and ".." and the current folder, which a long path never does.
    const std::wstring full = FullPath(wide);
    if (full.empty() || full.starts_with(LR"(\\.\)")) return {};
    wide = full.starts_with(LR"(\\)") ? std::wstring(LR"(\\?\UNC\)") + full.substr(2)
                                      : std::wstring(kLongPrefix) + full;
  }
  while (wide.ends_with(L'\\') && !wide.ends_with(L":\\")) wide.pop_back();
  return wide;
}

SystemName NameOf(TextView name) {
  return {WideFromStored(name), std::nullopt};
}

// Split in UTF-16, where no separator hides in a double-byte character: the second
// byte of one may be that of "\".
std::optional<SplitPath> Split(TextView path) {
  const std::wstring wide = WideFromStored(path);
  if (wide.ends_with(L'/') || wide.ends_with(L'\\')) return std::nullopt;
  const std::wstring full = SystemPath(path);
  const std::size_t separator = full.rfind(L'\\');
  if (separator == std::wstring::npos || separator + 1 == full.size()) return std::nullopt;
  // A drive's root keeps its separator: "\\?\C:\".
  return SplitPath{full.substr(0, separator + (full[separator - 1] == L':')),
                   {full.substr(separator + 1), std::nullopt}};
}

Text StoredName(SystemView name) {
  return StoredFromUtf16(std::u16string(name.begin(), name.end()));
}

}  // namespace veltrano::platform::system
