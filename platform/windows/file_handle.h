#pragma once

#include <windows.h>

#include <utility>

namespace veltrano::platform {

// A handle of a file or folder, closed whichever way a function leaves.
class FileHandle final {
 public:
  FileHandle() = default;
  // CreateFileW's INVALID_HANDLE_VALUE and NtCreateFile's null both mean none.
  explicit FileHandle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  FileHandle(FileHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  ~FileHandle() { Reset(); }

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != nullptr; }
  // Closing is part of a successful write: it can report a failed flush.
  bool Close() { return ::CloseHandle(std::exchange(handle_, nullptr)) != 0; }

 private:
  void Reset() {
    if (handle_ != nullptr) ::CloseHandle(std::exchange(handle_, nullptr));
  }
  HANDLE handle_ = nullptr;
};

}  // namespace veltrano::platform
