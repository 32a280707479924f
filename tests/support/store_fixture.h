#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/native_file_system.h"
#include "store/messages.h"
#include "store/store.h"
#include "support/fake_clock.h"
#include "support/temp_folder.h"

namespace veltrano {

// Messages by their text in test failures.
inline void PrintTo(Message message, std::ostream* out) {
  const std::u8string_view text = MessageText(message);
  *out << std::string_view(reinterpret_cast<const char*>(text.data()), text.size());
}

}  // namespace veltrano

namespace veltrano::testing {

// 2024-01-05 09:03:07, the moment of the examples.
inline constexpr platform::LocalDateTime kJan5 = {2024, 1, 5, 9, 3, 7};
// '2024年1月5日9时3分7秒' in code page 936.
inline constexpr std::string_view kJan5Stamp =
    "2024\xC4\xEA"
    "1\xD4\xC2"
    "5\xC8\xD5"
    "9\xCA\xB1"
    "3\xB7\xD6"
    "7\xC3\xEB";

// A store in a fresh run folder, with a clock that answers kJan5 unless told otherwise.
template <typename Files = platform::NativeFileSystem>
class StoreFixture : public ::testing::Test {
 protected:
  StoreFixture() { std::filesystem::create_directory(StoragePath()); }

  std::filesystem::path StoragePath() const { return runFolder_.path() / "baobeishuju"; }
  std::filesystem::path ProductPath(std::u8string_view id) const {
    return StoragePath() / std::filesystem::path(id);
  }
  Store store() {
    return Store{files_, clock_,
                 runFolder_.text() + platform::kPathSeparator + Ascii("baobeishuju/")};
  }

  TempFolder runFolder_;
  Files files_;
  FakeClock clock_{{kJan5}};
};

}  // namespace veltrano::testing
