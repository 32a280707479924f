#pragma once

// What the Linux calls of the file-system core share.

#include <cerrno>

#include "platform/system_files.h"

namespace veltrano::platform::system {

// Why an opening failed: Missing when the entry or its folder is not there, or a part of
// its path is no folder.
inline ReadStatus StatusOfError(int error) {
  return error == ENOENT || error == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
}

}  // namespace veltrano::platform::system
