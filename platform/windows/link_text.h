#pragma once

// The text of a Windows symbolic link read as Linux resolves a name beneath a folder.
// Apart from the calls, so that it is tested where no link can be made.

#include <optional>
#include <string>
#include <string_view>

namespace veltrano::platform::system {

// Where a link whose text is `text` leads from its own folder: the path below that
// folder with "." and ".." applied ("sub\x" for "sub\y\..\x"). Nothing when the link is
// not `relative`, when its text starts from a drive's root ("\x") or names a drive
// ("D:x"), climbs above the folder at any step, or leads to the folder itself.
std::optional<std::wstring> PathBelowFolder(std::wstring_view text, bool relative);

}  // namespace veltrano::platform::system
