#include "platform/windows/wide_paths.h"

#include <windows.h>

#include <algorithm>

#include "platform/stored_text.h"

namespace veltrano::platform {
namespace {

constexpr std::wstring_view kLongPrefix = LR"(\\?\)";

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

std::wstring WideName(TextView name) {
  const std::u16string units = Utf16FromStored(name);
  return std::wstring(units.begin(), units.end());
}

Text StoredFromWide(std::wstring_view wide) {
  return StoredFromUtf16(std::u16string(wide.begin(), wide.end()));
}

std::wstring WidePath(TextView path) {
  std::wstring wide = WideName(path);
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

std::wstring WideChild(const std::wstring& folder, std::wstring_view name) {
  std::wstring child = folder;
  if (!child.ends_with(L'\\')) child += L'\\';
  return child += name;
}

}  // namespace veltrano::platform
