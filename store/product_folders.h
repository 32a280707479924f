#pragma once

#include <functional>
#include <vector>

#include "platform/file_system.h"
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

// Whether an id names one plain folder directly under StoreRoot, a name that Windows
// could hold too: not empty, not "." or "..", no control character and none of
// \ / : * ? " < > |.
bool IsPlainFolderName(TextView productId);

}  // namespace veltrano
