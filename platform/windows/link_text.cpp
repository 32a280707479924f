#include "platform/windows/link_text.h"

#include <vector>

namespace veltrano::platform::system {

std::optional<std::wstring> PathBelowFolder(std::wstring_view text, bool relative) {
  if (!relative || text.starts_with(L'\\') || text.find(L':') != std::wstring_view::npos)
    return std::nullopt;
  std::vector<std::wstring_view> parts;
  while (!text.empty()) {
    const std::size_t separator = text.find_first_of(L"\\/");
    const std::wstring_view part = text.substr(0, separator);
    if (part == L"..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != L".") {
      parts.push_back(part);
    }
    text.remove_prefix(separator == std::wstring_view::npos ? text.size() : separator + 1);
  }
  if (parts.empty()) return std::nullopt;
  std::wstring path(parts.front());
  for (std::size_t part = 1; part < parts.size(); ++part) (path += L'\\') += parts[part];
  return path;
}

}  // namespace veltrano::platform::system
