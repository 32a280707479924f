#include <unistd.h>

#include <array>
#include <climits>
#include <string>

#include "platform/native_file_system.h"
#include "platform/stored_text.h"

namespace veltrano::platform {

Text ProgramFolder() {
  std::array<char, PATH_MAX> buffer{};
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return Text();
  const std::string program(buffer.data(), static_cast<std::size_t>(length));
  return StoredFromUtf8(program.substr(0, program.rfind('/')));
}

}  // namespace veltrano::platform
