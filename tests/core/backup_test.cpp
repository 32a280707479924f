// Backing up every record into one zip: what goes in, under which names, under which
// lock, and that a failure or a cancel leaves nothing behind.

#include "store/backup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/stored_text.h"
#include "platform/zip_archive.h"
#include "store/product_admin.h"
#include "store/record_files.h"
#include "store/restore.h"
#include "support/disk.h"
#include "support/failing_file_system.h"
#include "support/lock_probe.h"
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

class Progress final : public BackupProgress, public RestoreProgress {
 public:
  std::function<bool()> goOn = [] { return true; };
  int calls = 0;

  bool Reading(TextView, std::size_t, std::size_t, std::uint64_t) override {
    ++calls;
    return goOn();
  }
  bool Restoring(TextView, std::size_t, std::size_t) override { return goOn(); }
};

// The names and bytes of a zip's entries, as the program reads them.
std::map<std::string, std::string> ZipEntries(platform::FileSystem& files, TextView zipPath) {
  std::map<std::string, std::string> entries;
  const auto file = files.OpenSeekable(zipPath);
  const auto zip = file ? platform::OpenZip(*file) : nullptr;
  if (!zip) return entries;
  for (std::size_t index = 0; index < zip->EntryCount(); ++index) {
    const platform::ZipEntryHeader header = zip->Entry(index);
    std::string& bytes = entries[header.name];
    const auto stream = zip->OpenEntry(index);
    char piece[4096];
    while (const auto read = stream->Read(piece)) {
      if (*read == 0) break;
      bytes.append(piece, *read);
    }
  }
  return entries;
}

template <typename Files = platform::NativeFileSystem>
class BackupFixture : public testing::StoreFixture<Files> {
 protected:
  // Chinese, full-width and ASCII ids, the three records, the log, a file of the
  // seller's own, an empty product.
  void FillStore() {
    for (const char8_t* id : {u8"宝贝一", u8"ＡＢＣ１２３", u8"abc"}) {
      const Text product = Cp936(id);
      CreateProductFolder(this->store(), product);
      AppendRecord(this->store(), product, Cp936(u8"标题一\r\n标题二"), RecordKind::Titles);
      AppendRecord(this->store(), product, Text("kw"), RecordKind::ConvertedKeywords);
      AppendRecord(this->store(), product, Cp936(u8"计划"), RecordKind::PlanMemo);
    }
    WriteDisk(this->ProductPath(u8"abc") / Native(u8"说明.txt"), std::string("a\0b", 3));
    fs::create_directory(this->ProductPath(u8"空"));
  }

  fs::path ZipPath() const { return this->runFolder_.path() / Native(u8"备份.zip"); }
  Text ZipText() const {
    return this->runFolder_.text() + platform::kPathSeparator + Cp936(u8"备份.zip");
  }

  Progress progress_;
};

using BackupTest = BackupFixture<>;

// The log as it was, with the restore's line after it.
std::string RestoredLog(const std::string& log) {
  return log + "\r\n" + std::string(kJan5Stamp) + std::string(10, ' ') +
         "\xB4\xD3\xB1\xB8\xB7\xDD\xBB\xD6\xB8\xB4";  // 从备份恢复
}

TEST_F(BackupTest, ARoundTripBringsEveryFileBackByteForByte) {
  FillStore();
  std::map<std::string, std::string> before = TreeSnapshot(StoragePath());

  const BackupOutcome backedUp = BackUpStore(store(), ZipText(), progress_);
  ASSERT_EQ(backedUp.status, BackupStatus::Written);
  EXPECT_EQ(backedUp.products, 4u);
  EXPECT_EQ(backedUp.files, 13u);
  // Only the zip beside the store: no temporary left.
  std::vector<fs::path> runFolder;
  for (const auto& entry : fs::directory_iterator(runFolder_.path())) runFolder.push_back(entry);
  EXPECT_EQ(runFolder.size(), 2u);

  fs::remove_all(StoragePath());
  fs::create_directory(StoragePath());
  const RestoreOutcome restored = RestoreStore(store(), ZipText(), progress_);
  ASSERT_EQ(restored.status, RestoreStatus::Restored);
  EXPECT_EQ(restored.createdProducts.size(), 4u);
  EXPECT_TRUE(restored.refused.empty());

  for (auto& [name, entry] : before) {
    if (name.ends_with(reinterpret_cast<const char*>(u8"操作日志.txt"))) entry = RestoredLog(entry);
  }
  // The empty product gains a log: it was created.
  before[reinterpret_cast<const char*>(u8"空/操作日志.txt")] = "file " + RestoredLog("");
  before[reinterpret_cast<const char*>(u8"空/veltrano.lock")] = "file ";
  EXPECT_EQ(TreeSnapshot(StoragePath()), before);
}

TEST_F(BackupTest, NamesAreUtf8UnderTheStorageFolderWithoutTheLockOrLeftovers) {
  FillStore();
  WriteDisk(ProductPath(u8"abc") / Native(u8"标题.txt.veltrano-Q3x9Zb"), "half");
  fs::create_directory(ProductPath(u8"abc") / "inner");
  WriteDisk(StoragePath() / "loose.txt", "not a product");

  ASSERT_EQ(BackUpStore(store(), ZipText(), progress_).status, BackupStatus::Written);
  const std::map<std::string, std::string> entries = ZipEntries(files_, ZipText());
  EXPECT_EQ(entries.count("baobeishuju/"), 1u);
  EXPECT_EQ(
      entries.at("baobeishuju/abc/" + std::string(reinterpret_cast<const char*>(u8"说明.txt"))),
      std::string("a\0b", 3));
  EXPECT_EQ(entries.count(reinterpret_cast<const char*>(u8"baobeishuju/宝贝一/标题.txt")), 1u);
  EXPECT_EQ(entries.count(reinterpret_cast<const char*>(u8"baobeishuju/ＡＢＣ１２３/操作日志.txt")),
            1u);
  EXPECT_EQ(entries.count(reinterpret_cast<const char*>(u8"baobeishuju/空/")), 1u);
  for (const auto& [name, bytes] : entries) {
    EXPECT_EQ(name.find("veltrano"), std::string::npos) << name;
    EXPECT_EQ(name.find("inner"), std::string::npos) << name;
    EXPECT_EQ(name.find("loose"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace veltrano
