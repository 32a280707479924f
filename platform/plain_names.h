#pragma once

// The names a store may hold, one set on every platform: a store carried from Linux
// to Windows or back stays usable, and no name means one entry here and another there.

#include "text/text.h"

namespace veltrano::platform {

// See FileSystem::IsPlainName. Beyond what Linux itself refuses, a name that Windows
// would alter or take for something else is refused too: Win32 drops trailing dots
// and spaces ("a.b.." would become "a.b"), and the device names (CON, NUL, COM1 ...)
// name a device in every folder, with or without an extension. Checked on the UTF-8
// name, never shorter than the code page 936 one nor than the UTF-16 one: a name that
// passes holds no separator in any of them and fits either file system.
bool IsPlainFileName(TextView name);

}  // namespace veltrano::platform
