#include "platform/native_io.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace veltrano::platform {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool CopyRest(int from, int to) {
  std::vector<char> buffer(1024 * 1024);
  for (;;) {
    const ssize_t count = ::read(from, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) return true;
    if (!WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(count))))
      return false;
  }
}

ReadStatus ReadRest(int from, std::string& bytes, std::size_t& filled, std::size_t limit) {
  for (;;) {
    if (filled == bytes.size()) {
      if (filled > limit) return ReadStatus::TooLarge;
      bytes.resize(bytes.size() + 64 * 1024);
    }
    const ssize_t count = ::read(from, bytes.data() + filled, bytes.size() - filled);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return ReadStatus::Failed;
    if (count == 0) return ReadStatus::Read;
    filled += static_cast<std::size_t>(count);
  }
}

}  // namespace veltrano::platform
