#pragma once

#include <functional>

#include "platform/system_files.h"

namespace veltrano::platform {

// Deletes the entry `name` of the open folder `parent` with everything below it, as
// FileSystem::DeleteTree says. `afterListing` runs each time a folder's entries have
// been collected, before any of them goes: tests change the tree there.
void DeleteTreeAt(system::Handle parent, const system::SystemName& name,
                  const std::function<void()>& afterListing);

}  // namespace veltrano::platform
