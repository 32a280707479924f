#include "platform/posix/native_names.h"

#include <sys/stat.h>

#include "platform/file_system.h"
#include "platform/stored_text.h"

namespace veltrano::platform {
namespace {

bool Exists(const std::string& native) {
  struct stat status {};
  return ::lstat(native.c_str(), &status) == 0;
}

}  // namespace

std::string NativeName(TextView path) {
  return Utf8FromStored(path);
}

std::string ResolvedNativePath(TextView path) {
  std::string native = NativeName(path);
  if (IsUtf8(path.raw()) || Exists(native)) return native;  // no part has a Windows name
  native.clear();
  const std::string_view stored = path.raw();
  for (std::size_t start = 0;;) {
    const std::size_t separator = stored.find(kPathSeparator.view(), start);
    const TextView part = TextView::Raw(stored.substr(start, separator - start));
    const std::string proper = NativeName(part);
    const std::optional<std::string> windows = WindowsName(part);
    native += windows && !Exists(native + proper) && Exists(native + *windows) ? *windows : proper;
    if (separator == std::string_view::npos) return native;
    native += kPathSeparator.view();
    start = separator + 1;
  }
}

std::optional<std::string> WindowsName(TextView name) {
  // Bytes that are UTF-8 too name the UTF-8 entry, as a listing reads them.
  if (IsUtf8(name.raw())) return std::nullopt;
  return std::string(name.raw());
}

Text StoredName(std::string_view native) {
  if (!IsUtf8(native) && IsCp936(native)) return Text::Raw(std::string(native));
  return StoredFromUtf8(native);
}

}  // namespace veltrano::platform
