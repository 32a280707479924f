#pragma once

// Where stored texts meet the file system's own names. This program names its entries
// in UTF-8. A store brought over from Windows, unpacked from a zip, may name them in
// their code page 936 bytes instead; such a name stands for the same entry as the
// UTF-8 one, so the operations find it, and a listing shows it as code page 936 reads
// it.

#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

namespace veltrano::platform {

// The UTF-8 name of a stored path or name.
std::string NativeName(TextView path);

// The file system's name of a stored path: each part in UTF-8, except a part that
// exists only under its code page 936 bytes, which keeps them. A path that exists in
// UTF-8 is taken as it is.
std::string ResolvedNativePath(TextView path);

// A name's code page 936 bytes as a store from Windows holds them, when they are not
// UTF-8 (ASCII names have none).
std::optional<std::string> WindowsName(TextView name);

// The stored text of a name the file system gave: UTF-8 converted, and code page 936
// bytes that are no UTF-8 taken as they are.
Text StoredName(std::string_view native);

}  // namespace veltrano::platform
