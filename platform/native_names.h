#pragma once

// Where stored texts meet the file system's own names (UTF-8).

#include <string>
#include <string_view>

#include "text/text.h"

namespace veltrano::platform {

// Marks the temporary file of an append beside the file it is to replace.
inline constexpr std::string_view kTemporaryMark = ".veltrano-";

std::string NativeName(TextView path);

// See FileSystem::IsPlainName.
bool IsPlainNativeName(TextView name);

}  // namespace veltrano::platform
