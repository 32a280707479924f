#include "platform/native_io.h"

#include <new>

namespace veltrano::platform {

FileContent ReadWhole(
    std::size_t size, std::size_t sizeLimit,
    const std::function<ReadStatus(std::string& bytes, std::size_t& filled)>& readInto) {
  if (size > sizeLimit) return {ReadStatus::TooLarge, {}};
  try {
    // One byte more than the file holds, so that the read that finds its end needs no
    // room of its own: growing a large buffer would copy it whole.
    std::string bytes(size + 1, '\0');
    std::size_t filled = 0;
    const ReadStatus status = readInto(bytes, filled);
    if (status != ReadStatus::Read) return {status, {}};
    bytes.resize(filled);
    return {ReadStatus::Read, Bytes(std::move(bytes))};
  } catch (const std::bad_alloc&) {
    return {ReadStatus::TooLarge, {}};
  }
}

}  // namespace veltrano::platform
