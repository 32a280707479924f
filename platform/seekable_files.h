#pragma once

// The native core's files read and written at any offset (FileSystem::CreateBeside and
// OpenSeekable), over each system's calls.

#include <memory>

#include "platform/file_system.h"

namespace veltrano::platform {

std::unique_ptr<NewFile> CreateNativeFileBeside(TextView path);
std::unique_ptr<SeekableFile> OpenNativeSeekable(TextView path);

}  // namespace veltrano::platform
