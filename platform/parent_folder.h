#pragma once

// The folder that holds a path, opened, and the entry's name in it: where every operation
// of the native core on one entry begins.

#include <optional>
#include <utility>

#include "platform/system_files.h"

namespace veltrano::platform {

struct ParentFolder {
  ReadStatus status = ReadStatus::Missing;  // Read once the folder is open
  system::Folder folder;
  system::SystemName name;
};

inline ParentFolder OpenParentFolder(TextView path) {
  const std::optional<system::SplitPath> split = path.empty() ? std::nullopt : system::Split(path);
  if (!split) return {};
  system::Opened opened = system::OpenFolder(split->folder);
  if (!opened.handle.valid()) return {opened.status, {}, {}};
  return {ReadStatus::Read, {std::move(opened.handle), split->folder}, split->name};
}

}  // namespace veltrano::platform
