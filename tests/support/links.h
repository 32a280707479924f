#pragma once

// Links to folders, which a deletion must never follow: a symbolic link on Linux, a
// junction on Windows, which any user may make there (a symbolic link needs a
// privilege or developer mode). Links to files: symbolic links on both.

#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <ntdef.h>
#include <windows.h>
#include <winioctl.h>
#include <winternl.h>

#include <cstring>
#include <vector>
#endif

namespace veltrano::testing {

#ifdef _WIN32

// False when the file system or the system cannot make one: wine 8.0 makes no junctions.
inline bool MakeFolderLink(const std::filesystem::path& target, const std::filesystem::path& link) {
  std::wstring substitute = std::filesystem::absolute(target).wstring();
  if (substitute.starts_with(LR"(\\?\)")) substitute.erase(0, 4);
  substitute = LR"(\??\)" + substitute;
  if (!::CreateDirectoryW(link.c_str(), nullptr)) return false;
  const HANDLE folder =
      ::CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  std::vector<ULONGLONG> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE / sizeof(ULONGLONG));
  auto& data = *reinterpret_cast<REPARSE_DATA_BUFFER*>(buffer.data());
  const auto bytes = static_cast<USHORT>(substitute.size() * sizeof(WCHAR));
  data.ReparseTag = IO_REPARSE_TAG_MOUNT_POINT;
  auto& mount = data.MountPointReparseBuffer;
  mount.SubstituteNameLength = bytes;
  mount.PrintNameOffset = bytes + sizeof(WCHAR);  // after the substitute and its zero
  std::memcpy(mount.PathBuffer, substitute.c_str(), bytes + sizeof(WCHAR));
  mount.PathBuffer[substitute.size() + 1] = L'\0';  // the empty print name
  // The four offsets and lengths, then both names with their zeros.
  data.ReparseDataLength = static_cast<USHORT>(4 * sizeof(USHORT) + bytes + 2 * sizeof(WCHAR));
  DWORD ignored = 0;
  const bool made = folder != INVALID_HANDLE_VALUE &&
                    ::DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, &data,
                                      REPARSE_DATA_BUFFER_HEADER_SIZE + data.ReparseDataLength,
                                      nullptr, 0, &ignored, nullptr);
  if (folder != INVALID_HANDLE_VALUE) ::CloseHandle(folder);
  if (!made) ::RemoveDirectoryW(link.c_str());
  return made;
}

inline bool IsLink(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// What a snapshot of a tree records of a link.
inline std::string LinkText(const std::filesystem::path&) {
  return "link";
}

#else

inline bool MakeFolderLink(const std::filesystem::path& target, const std::filesystem::path& link) {
  std::error_code error;
  std::filesystem::create_directory_symlink(target, link, error);
  return !error;
}

inline bool IsLink(const std::filesystem::path& path) {
  return std::filesystem::is_symlink(std::filesystem::symlink_status(path));
}

inline std::string LinkText(const std::filesystem::path& path) {
  return "link to " + std::filesystem::read_symlink(path).string();
}

#endif

// A symbolic link at `link` whose text is `target`, as it stands (relative or not).
// False when the system cannot make one: Windows lets only the privileged or developer
// mode make them, and wine 8.0 makes none.
inline bool MakeFileLink(const std::filesystem::path& target, const std::filesystem::path& link) {
#ifdef _WIN32
  const std::filesystem::path text = std::filesystem::path(target).make_preferred();
  ::CreateSymbolicLinkW(link.c_str(), text.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
  return IsLink(link);  // wine 8.0 answers that it made one, and makes none
#else
  std::error_code error;
  std::filesystem::create_symlink(target, link, error);
  return !error;
#endif
}

}  // namespace veltrano::testing
