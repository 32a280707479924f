#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/windows/file_handle.h"

namespace veltrano::platform {

// A file of the store opened for reading, with every sharing mode so that no other
// program is kept from it meanwhile; close it as soon as it is read, since a file held
// open cannot be replaced.
class RegularFile final {
 public:
  // The file at `path` (WidePath) itself: a link or junction is not followed.
  explicit RegularFile(const std::wstring& path);

  // It is there but cannot be read, or is no plain file (a folder, a reparse point).
  bool failed() const { return failed_; }
  bool exists() const { return file_.valid(); }
  bool readOnly() const { return (information_.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0; }
  std::uint64_t size() const {
    return (std::uint64_t{information_.nFileSizeHigh} << 32) | information_.nFileSizeLow;
  }
  HANDLE get() const { return file_.get(); }

 private:
  FileHandle file_;
  BY_HANDLE_FILE_INFORMATION information_{};
  bool failed_ = false;
};

}  // namespace veltrano::platform
