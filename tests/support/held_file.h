#pragma once

// A file that another program holds open, as an editor or a virus scanner holds one:
// for reading and writing, letting others read and write it meanwhile but, on Windows,
// not delete or replace it; or, told so, letting no one else even read it, which only
// Windows can.

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace veltrano::testing {

class HeldFile final {
 public:
  explicit HeldFile(const std::filesystem::path& path, bool othersMayRead = true) {
#ifdef _WIN32
    const DWORD sharing = othersMayRead ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, sharing, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    file_ = file == INVALID_HANDLE_VALUE ? nullptr : file;
#else
    static_cast<void>(othersMayRead);
    file_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
#endif
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  ~HeldFile() {
    LetGo();
  }

  bool held() const {
    return file_ != kNone;
  }

  void LetGo() {
    if (!held()) return;
#ifdef _WIN32
    ::CloseHandle(file_);
#else
    ::close(file_);
#endif
    file_ = kNone;
  }

 private:
#ifdef _WIN32
  static constexpr HANDLE kNone = nullptr;
  HANDLE file_ = kNone;
#else
  static constexpr int kNone = -1;
  int file_ = kNone;
#endif
};

}  // namespace veltrano::testing
