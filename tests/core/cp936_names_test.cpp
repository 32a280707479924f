// A store brought over from Windows to Linux: unpacked from a zip, its file and folder
// names are code page 936 bytes, not UTF-8. The store's operations use them as the
// proper names. Linux alone: Windows names an entry in UTF-16 only.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "store/product_admin.h"
#include "store/product_folders.h"
#include "store/record_files.h"
#include "support/disk.h"
#include "support/store_fixture.h"
#include "support/tree_snapshot.h"

namespace veltrano {
namespace {

namespace fs = std::filesystem;
using platform::Cp936;
using testing::kJan5Stamp;
using testing::Native;
using testing::ReadDisk;
using testing::TreeSnapshot;
using testing::WriteDisk;

// Code page 936 bytes, as names on the disk and as the store's texts.
const std::string kProduct = "\xB1\xA6\xB1\xB4";                  // 宝贝
const std::string kTitles = "\xB1\xEA\xCC\xE2.txt";               // 标题.txt
const std::string kLog = "\xB2\xD9\xD7\xF7\xC8\xD5\xD6\xBE.txt";  // 操作日志.txt

const std::string kEntry = "\r\n\r\n" + std::string(kJan5Stamp) + std::string(51, '-') + "\r\nabc";

using Cp936NamesTest = testing::StoreFixture<>;

TEST_F(Cp936NamesTest, NamesInCodePage936BytesAreListedViewedAppendedToAndDeleted) {
  const fs::path product = StoragePath() / kProduct;
  fs::create_directory(product);
  WriteDisk(product / kTitles, "\r\n\r\nold entry");
  WriteDisk(product / kLog, "\r\nold line");
  fs::create_directory(StoragePath() / "\x81\x20x");  // neither UTF-8 nor code page 936

  const std::vector<Text> names = ListSubfolders(files_, store().root, [] {});
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(names[0] == Text(TextView::Raw(kProduct)) ||
              names[1] == Text(TextView::Raw(kProduct)));
  for (const Text& name : names) {
    if (name != Text(TextView::Raw(kProduct))) {
      EXPECT_EQ(ProductIdRefusal(store(), name), Message::InvalidProductId);
    }
  }

  const TextView id = TextView::Raw(kProduct);
  EXPECT_EQ(ViewRecordFile(store(), id, RecordKind::Titles).editText, Text("\r\n\r\nold entry"));
  EXPECT_EQ(ViewRecordFile(store(), id, RecordKind::OperationLog).editText, Text("\r\nold line"));

  // The append goes on in the old file and gives it its UTF-8 name; so does the log's.
  ASSERT_EQ(AppendRecord(store(), id, Ascii("abc"), RecordKind::Titles), Message::Added);
  EXPECT_EQ(ReadDisk(product / Native(u8"标题.txt")), "\r\n\r\nold entry" + kEntry);
  EXPECT_FALSE(fs::exists(product / kTitles));
  EXPECT_TRUE(ReadDisk(product / Native(u8"操作日志.txt")).starts_with("\r\nold line\r\n"));
  EXPECT_FALSE(fs::exists(product / kLog));
  EXPECT_EQ(ViewRecordFile(store(), id, RecordKind::Titles).editText,
            Text(TextView::Raw("\r\n\r\nold entry" + kEntry)));

  // Creating it again finds it: no second folder, one more log line in it.
  EXPECT_TRUE(CreateProductFolder(store(), id).refillList);
  EXPECT_FALSE(fs::exists(StoragePath() / Native(u8"宝贝")));
  const std::string log = ReadDisk(product / Native(u8"操作日志.txt"));
  EXPECT_TRUE(log.ends_with(kProduct + "---\xB4\xB4\xBD\xA8\xB3\xC9\xB9\xA6")) << log;

  EXPECT_TRUE(DeleteProductFolder(store(), id).refillList);
  EXPECT_FALSE(fs::exists(product));
}

// An earlier version started a UTF-8 file beside the byte-named one: the record is both,
// the byte-named one first, unless an append that joined them was cut short before it
// removed the byte-named one.
TEST_F(Cp936NamesTest, ARecordUnderBothNamesIsOneFileAndAnAppendLeavesOne) {
  struct Case {
    const char* cp936;
    const char* utf8;
    const char* record;
  };
  const Case cases[] = {
      {"old", "new", "oldnew"},
      {"old", "old+new", "old+new"},  // already joined
      {"", "new", "new"},
  };
  const fs::path product = ProductPath(u8"1");
  fs::create_directory(product);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    WriteDisk(product / kTitles, c.cp936);
    WriteDisk(product / Native(u8"标题.txt"), c.utf8);
    EXPECT_EQ(ViewRecordFile(store(), Ascii("1"), RecordKind::Titles).editText,
              Text(TextView::Raw(c.record)));
    ASSERT_EQ(AppendRecord(store(), Ascii("1"), Ascii("abc"), RecordKind::Titles), Message::Added);
    EXPECT_EQ(ReadDisk(product / Native(u8"标题.txt")), c.record + kEntry);
    EXPECT_FALSE(fs::exists(product / kTitles));
  }
}

// A record streamed for finding is both files in order, however the pieces fall, and
// reads on in the version it opened while an append joins them.
TEST_F(Cp936NamesTest, AStreamReadsBothFilesOfARecordInOrder) {
  const fs::path product = ProductPath(u8"1");
  fs::create_directory(product);
  const Text titles = store().root + Ascii("1/") + Cp936(u8"标题.txt");
  const auto readAll = [](platform::FileStream& stream) {
    std::string bytes;
    std::array<char, 3> piece{};  // a piece joins the two files
    while (const std::optional<std::size_t> count = stream.Read(piece)) {
      if (*count == 0) break;
      bytes.append(piece.data(), *count);
    }
    return bytes;
  };
  WriteDisk(product / kTitles, "cp936 ");
  WriteDisk(product / Native(u8"标题.txt"), "utf8");
  platform::OpenedFile opened = files_.OpenFile(titles);
  ASSERT_EQ(opened.status, platform::ReadStatus::Read);
  ASSERT_EQ(AppendRecord(store(), Ascii("1"), Ascii("abc"), RecordKind::Titles), Message::Added);
  EXPECT_EQ(readAll(*opened.stream), "cp936 utf8");
  EXPECT_EQ(readAll(*files_.OpenFile(titles).stream), "cp936 utf8" + kEntry);
}

}  // namespace
}  // namespace veltrano
