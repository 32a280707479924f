#pragma once

// Stored texts as Windows names them: UTF-16, converted from code page 936 without
// loss (stored_text.h).

#include <string>
#include <string_view>

#include "text/text.h"

namespace veltrano::platform {

std::wstring WideName(TextView name);
Text StoredFromWide(std::wstring_view wide);

// The absolute form of a stored path that the wide file functions take at any length,
// past MAX_PATH: "\\?\C:\shop\baobeishuju" or "\\?\UNC\server\share\...", with "\" as
// the separator and none at the end but a drive's root's. Empty when the path cannot
// be made absolute or names a device.
std::wstring WidePath(TextView path);

// The entry `name` of the folder `folder`, a path as WidePath gives it.
std::wstring WideChild(const std::wstring& folder, std::wstring_view name);

}  // namespace veltrano::platform
