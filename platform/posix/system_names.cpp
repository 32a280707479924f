// Where stored texts meet the names of Linux. This program names its entries in UTF-8.
// A store brought over from Windows, unpacked from a zip, may name them in their code
// page 936 bytes instead; such a name stands for the same entry as the UTF-8 one, so
// the operations find it, and a listing shows it as code page 936 reads it.

#include "platform/stored_text.h"
#include "platform/system_files.h"

namespace veltrano::platform::system {
namespace {

// A name's code page 936 bytes as a store from Windows holds them, when they are not
// UTF-8 (ASCII names have none): bytes that are UTF-8 too name the UTF-8 entry, as a
// listing reads them.
std::optional<std::string> Cp936ByteName(TextView name) {
  if (IsUtf8(name.raw())) return std::nullopt;
  return std::string(name.raw());
}

// Each part in UTF-8, except a part that exists only under its code page 936 bytes,
// which keeps them. A path that exists in UTF-8 is taken as it is.
std::string ResolvedPath(TextView path) {
  std::string resolved = Utf8FromStored(path);
  if (IsUtf8(path.raw()) || TypeAtPath(resolved)) return resolved;
  resolved.clear();
  // Whether the part `name` is there in the folder resolved so far.
  const auto exists = [&](const std::string& name) {
    return TypeAtPath(resolved + name).has_value();
  };
  const std::string_view stored = path.raw();
  for (std::size_t start = 0;;) {
    const std::size_t separator = stored.find(kPathSeparator.view(), start);
    resolved += NameOf(TextView::Raw(stored.substr(start, separator - start))).Present(exists);
    if (separator == std::string_view::npos) return resolved;
    resolved += kPathSeparator.view();
    start = separator + 1;
  }
}

}  // namespace

SystemString SystemPath(TextView path) {
  return ResolvedPath(path);
}

SystemName NameOf(TextView name) {
  return {Utf8FromStored(name), Cp936ByteName(name)};
}

// A stored text never holds the separator's byte inside a double-byte character.
std::optional<SplitPath> Split(TextView path) {
  const std::size_t separator = path.raw().rfind(kPathSeparator.view());
  if (separator == std::string_view::npos) return SplitPath{".", NameOf(path)};
  const TextView name = path.Slice(separator + 1);
  if (name.empty()) return std::nullopt;
  return SplitPath{separator == 0 ? "/" : ResolvedPath(path.Slice(0, separator)), NameOf(name)};
}

Text StoredName(SystemView name) {
  if (IsAscii(name)) return Text::Raw(std::string(name));  // a product's number, most often
  if (!IsUtf8(name) && IsCp936(name)) return Text::Raw(std::string(name));
  return StoredFromUtf8(name);
}

}  // namespace veltrano::platform::system
