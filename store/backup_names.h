#pragma once

// How a backup zip names the records: "baobeishuju/<product>/<file>" in UTF-8, as a zip of
// the storage folder made by Explorer or `zip -r` names them.

#include <string_view>

namespace veltrano {

inline constexpr std::string_view kZipStoreFolder = "baobeishuju";
inline constexpr char kZipSeparator = '/';

}  // namespace veltrano
