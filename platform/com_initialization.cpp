#include "platform/com_initialization.h"

namespace veltrano::platform {
namespace {

thread_local int count = 0;

}  // namespace

void ComInitialize() {
  ++count;
}

void ComUninitialize() {
  --count;
}

int ComInitializationCount() {
  return count;
}

}  // namespace veltrano::platform
