/*
 * Loops over the system's partial reads and writes until a whole transfer is done or fails.
 * WriteAll drains a view. CopyRest streams through a one-megabyte buffer into WriteAll. ReadRest
 * fills a caller's string in place, keeping `filled` as the count of valid bytes so the string can
 * be read into again later.
 */
#include "platform/native_io.h"

#include <vector>

namespace veltrano::platform {

bool WriteAll(system::Handle file, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::optional<std::size_t> written = system::WriteSome(file, bytes);
    // A write of zero bytes counts as a failure; otherwise the loop could spin forever on a stuck
    // handle.
    if (!written || *written == 0) return false;
    bytes.remove_prefix(*written);
  }
  return true;
}

bool CopyRest(system::Handle from, system::Handle to) {
  std::vector<char> buffer(1024 * 1024);
  for (;;) {
    const std::optional<std::size_t> count = system::ReadSome(from, buffer);
    if (!count) return false;
    if (*count == 0) return true;
    if (!WriteAll(to, std::string_view(buffer.data(), *count))) return false;
  }
}

ReadStatus ReadRest(system::Handle from, std::string& bytes, std::size_t& filled,
                    std::size_t limit) {
  for (;;) {
    // The buffer only grows once it is full, in 64 KiB steps, and the limit is only checked at
    // that point.
    if (filled == bytes.size()) {
      if (filled > limit) return ReadStatus::TooLarge;
      bytes.resize(bytes.size() + 64 * 1024);
    }
    const std::optional<std::size_t> count =
        system::ReadSome(from, std::span(bytes.data() + filled, bytes.size() - filled));
    if (!count) return ReadStatus::Failed;
    // A read of zero bytes is the end of the file.
    if (*count == 0) return ReadStatus::Read;
    filled += *count;
  }
}

}  // namespace veltrano::platform
