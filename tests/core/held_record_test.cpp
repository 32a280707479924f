// Windows by nature: a record that another program holds open (a virus scanner, an
// editor, a second copy of this program viewing it) cannot be replaced until it lets go.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "store/record_files.h"
#include "support/disk.h"
#include "support/store_fixture.h"

namespace veltrano {
namespace {

using testing::Native;
using testing::ReadDisk;
using testing::WriteDisk;

bool HasTemporary(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().u8string().starts_with(u8"标题.txt.veltrano-")) return true;
  return false;
}

class HeldRecordTest : public testing::StoreFixture<> {
 protected:
  // The product's titles record with `old` in it, opened as an editor opens a file:
  // others may read and write it, not delete or replace it.
  HANDLE HoldTitles(std::u8string_view id, const std::string& old) {
    std::filesystem::create_directory(ProductPath(id));
    WriteDisk(Titles(id), old);
    return ::CreateFileW(Titles(id).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  std::filesystem::path Titles(std::u8string_view id) const {
    return ProductPath(id) / Native(u8"标题.txt");
  }
};

TEST_F(HeldRecordTest, AnAppendWaitsForAHolderThatLetsGoSoon) {
  const HANDLE held = HoldTitles(u8"1", "old");
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // Let go a while after the new file is there, when the append has met the holder:
  // well within what it waits for, and long after a first try.
  std::thread holder([&] {
    while (!HasTemporary(ProductPath(u8"1")))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::CloseHandle(held);
  });
  const Message appended =
      AppendRecord(store(), TextView::Raw("1"), TextView::Raw("abc"), RecordKind::Titles);
  holder.join();
  EXPECT_EQ(appended, Message::Added);
  EXPECT_TRUE(ReadDisk(Titles(u8"1")).starts_with("old\r\n\r\n"));
  EXPECT_TRUE(ReadDisk(Titles(u8"1")).ends_with("\r\nabc"));
  EXPECT_FALSE(HasTemporary(ProductPath(u8"1")));
}

TEST_F(HeldRecordTest, AnAppendToARecordHeldOnFailsAndLeavesItWhole) {
  const HANDLE held = HoldTitles(u8"2", "years of notes");
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(AppendRecord(store(), TextView::Raw("2"), TextView::Raw("abc"), RecordKind::Titles),
            Message::AddFailed);
  ::CloseHandle(held);
  EXPECT_EQ(ReadDisk(Titles(u8"2")), "years of notes");
  EXPECT_FALSE(HasTemporary(ProductPath(u8"2")));
  EXPECT_FALSE(std::filesystem::exists(ProductPath(u8"2") / Native(u8"操作日志.txt")));
}

}  // namespace
}  // namespace veltrano
