#pragma once

// Opening files and folders so that they can be looked at, listed and deleted without
// keeping any other program from them, and telling what an opened entry is.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/windows/file_handle.h"

namespace veltrano::platform {

inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The folder at `path` (WidePath), for listing and for opening entries in it; links on
// the way are followed. Nothing when it is no folder or cannot be opened.
FileHandle OpenFolder(const std::wstring& path);

// The entry at `path` itself, a link or junction as it is, for its attributes.
FileHandle OpenEntry(const std::wstring& path);

// The entry `name` of the open folder `parent`, a link or junction as it is, never
// what it leads to: found through the folder's handle, so that a link swapped in for a
// folder above it meanwhile leads nowhere else.
FileHandle OpenAt(HANDLE parent, std::wstring_view name, ACCESS_MASK access);

// What an opened entry is. A name surrogate (a symbolic link, a junction) is a link;
// a junction to a volume's root is another file system mounted there; any other
// reparse point is the file or folder its attributes say.
enum class EntryType { File, Folder, Link, MountedVolume };
std::optional<EntryType> TypeOf(HANDLE entry);

// The volume an opened entry lies on.
std::optional<DWORD> VolumeOf(HANDLE entry);

}  // namespace veltrano::platform
