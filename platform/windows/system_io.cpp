#include <algorithm>

#include "platform/windows/system_support.h"

namespace veltrano::platform::system {
namespace {

// One call moves at most this much: a DWORD counts the bytes.
constexpr std::size_t kLargestCall = 1 << 30;

}  // namespace

bool Close(Handle handle) {
  return ::CloseHandle(handle) != 0;
}

std::optional<std::size_t> ReadSome(Handle file, std::span<char> into) {
  DWORD count = 0;
  if (!::ReadFile(file, into.data(), static_cast<DWORD>(std::min(into.size(), kLargestCall)),
                  &count, nullptr)) {
    return std::nullopt;
  }
  return count;
}

std::optional<std::size_t> WriteSome(Handle file, std::string_view bytes) {
  DWORD written = 0;
  if (!::WriteFile(file, bytes.data(), static_cast<DWORD>(std::min(bytes.size(), kLargestCall)),
                   &written, nullptr)) {
    return std::nullopt;
  }
  return written;
}

bool SeekTo(Handle file, std::uint64_t offset) {
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(offset);
  return ::SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != 0;
}

bool Flush(Handle file) {
  return ::FlushFileBuffers(file) != 0;
}

// No other opener while it is written.
Created CreateNew(const Folder& folder, const SystemString& name, Handle) {
  OwnedHandle file =
      Owned(::CreateFileW(Child(folder.path, name).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return {{}, ::GetLastError() == ERROR_FILE_EXISTS};
  return {std::move(file)};
}

// Write-through, so that the replacement is on the disk when the append says it is done.
Replaced Replace(const Folder& folder, const SystemString& from, const SystemString& to) {
  if (::MoveFileExW(Child(folder.path, from).c_str(), Child(folder.path, to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Replaced::Done;
  }
  const DWORD error = ::GetLastError();
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                 error == ERROR_LOCK_VIOLATION
             ? Replaced::Held
             : Replaced::Failed;
}

bool Remove(const Folder& folder, const SystemString& name) {
  return ::DeleteFileW(Child(folder.path, name).c_str()) != 0;
}

// The write-through replacement put the folder's change on the disk already.
void FlushFolder(const Folder&) {}

}  // namespace veltrano::platform::system
