#pragma once

#include <functional>
#include <vector>

#include "platform/file_system.h"
#include "store/messages.h"
#include "store/store.h"
#include "text/text.h"

namespace veltrano {

// The names of the folders directly in `folder`, in the file system's order, without
// those whose name begins with "." (hidden folders are listed). After each folder
// entry, kept or skipped, `afterEachEntry` runs: the window dispatches its waiting
// events there. A folder that cannot be listed gives no names.
std::vector<Text> ListSubfolders(platform::FileSystem& files, TextView folder,
                                 const std::function<void()>& afterEachEntry);

// The product id of a combo box's text: the text without leading and trailing spaces.
Text ProductIdOf(TextView comboText);

// Whether a product id names one folder directly under StoreRoot as the file system
// will name it (FileSystem::IsPlainName), and one that a listing shows: not beginning
// with ".".
bool IsProductId(platform::FileSystem& files, TextView productId);

// InvalidProductId when the trimmed combo box text is no product id, else None.
Message ProductIdRefusal(const Store& store, TextView comboText);

}  // namespace veltrano
