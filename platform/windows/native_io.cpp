#include "platform/native_io.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace veltrano::platform {
namespace {

// One call moves at most this much: a DWORD counts the bytes.
constexpr std::size_t kLargestCall = 1 << 30;

}  // namespace

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto count = static_cast<DWORD>(std::min(bytes.size(), kLargestCall));
    if (!::WriteFile(file, bytes.data(), count, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool CopyRest(HANDLE from, HANDLE to) {
  std::vector<char> buffer(1024 * 1024);
  for (;;) {
    DWORD count = 0;
    if (!::ReadFile(from, buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr))
      return false;
    if (count == 0) return true;
    if (!WriteAll(to, std::string_view(buffer.data(), count))) return false;
  }
}

ReadStatus ReadRest(HANDLE from, std::string& bytes, std::size_t& filled, std::size_t limit) {
  for (;;) {
    if (filled == bytes.size()) {
      if (filled > limit) return ReadStatus::TooLarge;
      bytes.resize(bytes.size() + 64 * 1024);
    }
    DWORD count = 0;
    const auto room = static_cast<DWORD>(std::min(bytes.size() - filled, kLargestCall));
    if (!::ReadFile(from, bytes.data() + filled, room, &count, nullptr)) return ReadStatus::Failed;
    if (count == 0) return ReadStatus::Read;
    filled += count;
  }
}

}  // namespace veltrano::platform
