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
#include <thread>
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

// Serves both backup and restore. Reading counts its calls, Restoring does not, and both answer
// with goOn.
class Progress final : public BackupProgress, public RestoreProgress {
 public:
  // By default every progress call lets the work go on.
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
  // A file that cannot be opened, or is no zip, gives an empty map.
  const auto file = files.OpenSeekable(zipPath);
  const auto zip = file ? platform::OpenZip(*file) : nullptr;
  if (!zip) return entries;
  for (std::size_t index = 0; index < zip->EntryCount(); ++index) {
    const platform::ZipEntryHeader header = zip->Entry(index);
    // Two entries with the same name would have their bytes joined under one key.
    std::string& bytes = entries[header.name];
    const auto stream = zip->OpenEntry(index);
    char piece[4096];
    // Reading stops on a failed read as well as on a read of zero bytes.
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
    // Each product gets the three records through AppendRecord.
    for (const char8_t* id : {u8"宝贝一", u8"ＡＢＣ１２３", u8"abc"}) {
      const Text product = Cp936(id);
      CreateProductFolder(this->store(), product);
      AppendRecord(this->store(), product, Cp936(u8"标题一\r\n标题二"), RecordKind::Titles);
      AppendRecord(this->store(), product, Text("kw"), RecordKind::ConvertedKeywords);
      AppendRecord(this->store(), product, Cp936(u8"计划"), RecordKind::PlanMemo);
    }
    // A file of the seller's own with a NUL byte in it, written as three bytes so the NUL is kept.
    WriteDisk(this->ProductPath(u8"abc") / Native(u8"说明.txt"), std::string("a\0b", 3));
    // A product folder holding no files at all.
    fs::create_directory(this->ProductPath(u8"空"));
  }

  fs::path ZipPath() const { return this->runFolder_.path() / Native(u8"备份.zip"); }
  Text ZipText() const {
    return this->runFolder_.text() + platform::kPathSeparator + Cp936(u8"备份.zip");
  }

  Progress progress_;
};

using BackupTest = BackupFixture<>;

// A path below a folder as TreeSnapshot names it, with the system's separators.
std::string SnapshotName(std::u8string_view relative) {
  // make_preferred turns the forward slashes into the system's separator so that the name matches
  // TreeSnapshot's keys.
  const std::u8string name = fs::path(relative).make_preferred().u8string();
  return std::string(name.begin(), name.end());
}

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
  // Four products are the three filled ones and the empty one. Thirteen files fit three products
  // each holding the three records and the log, plus 说明.txt.
  EXPECT_EQ(backedUp.products, 4u);
  EXPECT_EQ(backedUp.files, 13u);
  // Only the zip beside the store: no temporary left.
  std::vector<fs::path> runFolder;
  for (const auto& entry : fs::directory_iterator(runFolder_.path())) runFolder.push_back(entry);
  // Two entries: the storage folder and the zip.
  EXPECT_EQ(runFolder.size(), 2u);

  fs::remove_all(StoragePath());
  fs::create_directory(StoragePath());
  const RestoreOutcome restored = RestoreStore(store(), ZipText(), progress_);
  ASSERT_EQ(restored.status, RestoreStatus::Restored);
  // The store was emptied, so all four products are created again.
  EXPECT_EQ(restored.createdProducts.size(), 4u);
  EXPECT_TRUE(restored.refused.empty());

  for (auto& [name, entry] : before) {
    // Every log gains the restore's line after its old content.
    if (name.ends_with(reinterpret_cast<const char*>(u8"操作日志.txt"))) entry = RestoredLog(entry);
  }
  // The empty product gains a log: it was created.
  before[SnapshotName(u8"空/操作日志.txt")] = "file " + RestoredLog("");
  // The restore leaves an empty lock file in the product it created.
  before[SnapshotName(u8"空/veltrano.lock")] = "file ";
  EXPECT_EQ(TreeSnapshot(StoragePath()), before);
}

TEST_F(BackupTest, NamesAreUtf8UnderTheStorageFolderWithoutTheLockOrLeftovers) {
  FillStore();
  // An append's leftover temporary, a nested folder and a file loose in the storage folder all
  // have to stay out of the zip.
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
    // No name may contain "veltrano", which keeps out both the lock files and the temporary.
    EXPECT_EQ(name.find("veltrano"), std::string::npos) << name;
    EXPECT_EQ(name.find("inner"), std::string::npos) << name;
    EXPECT_EQ(name.find("loose"), std::string::npos) << name;
  }
}

// What stands in the run folder, the store left out: the zip and any temporary.
std::vector<std::string> BesideTheStore(const fs::path& runFolder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(runFolder)) {
    const std::u8string name = entry.path().filename().u8string();
    // Only the storage folder is skipped; anything else in the run folder is listed.
    if (name != u8"baobeishuju") names.emplace_back(name.begin(), name.end());
  }
  return names;
}

// A disk that fills up after a number of bytes.
class FullDisk final : public testing::ForwardingFileSystem {
 public:
  // How many bytes a new file may hold.
  std::uint64_t room = 0;

  std::unique_ptr<platform::NewFile> CreateBeside(TextView path) override {
    std::unique_ptr<platform::NewFile> file = real_.CreateBeside(path);
    // A failed create passes through as null.
    return file ? std::make_unique<Filling>(std::move(file), room) : nullptr;
  }

 private:
  class Filling final : public platform::NewFile {
   public:
    Filling(std::unique_ptr<platform::NewFile> real, std::uint64_t room)
        : real_(std::move(real)), room_(room) {}
    std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<char> into) override {
      return real_->ReadAt(offset, into);
    }
    std::uint64_t Size() override { return real_->Size(); }
    bool WriteAt(std::uint64_t offset, std::string_view bytes) override {
      // A write that would reach past `room` fails whole and writes none of its bytes.
      return offset + bytes.size() <= room_ && real_->WriteAt(offset, bytes);
    }
    bool Keep() override { return real_->Keep(); }

   private:
    std::unique_ptr<platform::NewFile> real_;
    std::uint64_t room_;
  };
};

using FullDiskBackupTest = BackupFixture<FullDisk>;

TEST_F(FullDiskBackupTest, AFullDiskLeavesNoZipAndNoTemporary) {
  FillStore();
  WriteDisk(ZipPath(), "an older backup");
  // 2000 bytes is too small for the whole zip, so the backup fails partway, and the older zip must
  // still be there byte for byte.
  files_.room = 2000;
  const BackupOutcome outcome = BackUpStore(store(), ZipText(), progress_);
  EXPECT_EQ(outcome.status, BackupStatus::CannotWrite);
  const std::u8string zipName = ZipPath().filename().u8string();
  EXPECT_EQ(BesideTheStore(runFolder_.path()),
            std::vector<std::string>{std::string(zipName.begin(), zipName.end())});
  EXPECT_EQ(ReadDisk(ZipPath()), "an older backup");
}

using FailingBackupTest = BackupFixture<testing::FailingFileSystem>;

TEST_F(FailingBackupTest, ARecordThatCannotBeReadLeavesNoZipAndIsNamed) {
  FillStore();
  // Reads of this one record, named by its path below the store, fail, and that path must come
  // back in failedPath.
  files_.failReadsOf = Cp936(u8"abc/推广计划备忘.txt").raw();
  const BackupOutcome outcome = BackUpStore(store(), ZipText(), progress_);
  EXPECT_EQ(outcome.status, BackupStatus::CannotRead);
  EXPECT_EQ(outcome.failedPath, Cp936(u8"abc/推广计划备忘.txt"));
  EXPECT_TRUE(BesideTheStore(runFolder_.path()).empty());
}

TEST_F(BackupTest, AFolderThatTakesNoFileLeavesNothing) {
  FillStore();
  WriteDisk(runFolder_.path() / "file", "");
  // The path runs through a regular file, so no file can be created there.
  const Text insideAFile = runFolder_.text() + Ascii("/file/backup.zip");
  EXPECT_EQ(BackUpStore(store(), insideAFile, progress_).status, BackupStatus::CannotCreate);
  EXPECT_EQ(BesideTheStore(runFolder_.path()), std::vector<std::string>{"file"});
}

TEST_F(BackupTest, ACancelAtAnyPointLeavesNothing) {
  FillStore();
  int allowed = 0;
  for (;; ++allowed) {
    int calls = 0;
    // The first `allowed` progress calls answer true and the next one cancels. Each pass of the
    // loop lets the backup run one call further until it completes.
    progress_.goOn = [&] { return calls++ < allowed; };
    const BackupOutcome outcome = BackUpStore(store(), ZipText(), progress_);
    if (outcome.status == BackupStatus::Written) break;
    ASSERT_EQ(outcome.status, BackupStatus::Cancelled) << allowed;
    ASSERT_TRUE(BesideTheStore(runFolder_.path()).empty()) << allowed;
  }
  // The backup took at least four answers to complete, so cancels were tried at four or more
  // points.
  EXPECT_GE(allowed, 4);
}

TEST_F(BackupTest, AZipInsideAProductFolderIsRefusedAndOneBesideTheProductsIsNot) {
  FillStore();
  const auto before = TreeSnapshot(runFolder_.path());
  // "ABC" is refused as the product abc, so product names are compared without regard to case
  // here.
  for (const char8_t* place : {u8"abc/备份.zip", u8"ABC/备份.zip", u8"abc/inner/备份.zip"}) {
    EXPECT_EQ(BackUpStore(store(), store().root + Cp936(place), progress_).status,
              BackupStatus::RefusedPlace);
  }
  // A name holding "|" is refused.
  EXPECT_EQ(BackUpStore(store(), store().root + Ascii("a|b.zip"), progress_).status,
            BackupStatus::RefusedPlace);
  // The refusals left the run folder exactly as it was.
  EXPECT_EQ(TreeSnapshot(runFolder_.path()), before);
  // A zip in the storage folder itself, beside the products, is accepted.
  EXPECT_EQ(BackUpStore(store(), store().root + Cp936(u8"备份.zip"), progress_).status,
            BackupStatus::Written);
}

// An append waits for the backup to have read the product's files, so the zip holds
// the record and its log as they stood together: each file is opened while the folder's
// lock is held, and another writer started meanwhile finishes only afterwards.
class LockWatchingFiles final : public testing::ForwardingFileSystem {
 public:
  std::function<void(TextView)> opening;

  platform::OpenedFile OpenFile(TextView path) override {
    // Called with each path just before the real open.
    opening(path);
    return real_.OpenFile(path);
  }
};

using LockedBackupTest = BackupFixture<LockWatchingFiles>;

TEST_F(LockedBackupTest, EachProductsFilesAreReadUnderItsLockSoAnAppendWaits) {
  FillStore();
  const std::string titlesBefore = ReadDisk(ProductPath(u8"abc") / Native(u8"标题.txt"));
  const std::string logBefore = ReadDisk(ProductPath(u8"abc") / Native(u8"操作日志.txt"));
  platform::NativeFileSystem otherFiles;
  std::thread appender;
  std::vector<std::string> unlocked;
  files_.opening = [&](TextView path) {
    const std::string utf8 = platform::Utf8FromStored(path);
    const fs::path file = fs::path(std::u8string(utf8.begin(), utf8.end()));
    // Records every file opened while its folder's lock is not held.
    if (!testing::IsLocked(file.parent_path() / "veltrano.lock")) unlocked.push_back(utf8);
    if (!appender.joinable() && utf8.find("/abc/") != std::string::npos) {
      // The first open in abc starts another writer, with its own file system on the same root,
      // which has to wait for abc's lock.
      appender = std::thread([&] {
        const Store other{otherFiles, clock_, store().root};
        AppendRecord(other, Text("abc"), Text("meanwhile"), RecordKind::Titles);
      });
    }
  };
  ASSERT_EQ(BackUpStore(store(), ZipText(), progress_).status, BackupStatus::Written);
  appender.join();
  EXPECT_TRUE(unlocked.empty()) << unlocked.front();
  const auto entries = ZipEntries(files_, ZipText());
  // The zip holds abc's record and log as they stood before the other writer's append.
  EXPECT_EQ(entries.at(reinterpret_cast<const char*>(u8"baobeishuju/abc/标题.txt")), titlesBefore);
  EXPECT_EQ(entries.at(reinterpret_cast<const char*>(u8"baobeishuju/abc/操作日志.txt")), logBefore);
  // The append did land on disk, after the backup had read the product.
  EXPECT_NE(ReadDisk(ProductPath(u8"abc") / Native(u8"标题.txt")), titlesBefore);
}

#ifndef _WIN32
// What other programs show of the zip's names: Python's zipfile and Info-ZIP's unzip.
std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  char piece[4096];
  while (const std::size_t read = std::fread(piece, 1, sizeof piece, pipe))
    output.append(piece, read);
  // A tool that is missing or fails gives a nonzero status and fails the test.
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return output;
}

TEST_F(BackupTest, OtherProgramsReadTheNamesAsChinese) {
  FillStore();
  ASSERT_EQ(BackUpStore(store(), ZipText(), progress_).status, BackupStatus::Written);
  const std::string zip = ZipPath().string();
  const std::string python = Output(
      "python3 -c 'import sys, zipfile; [print(n) for n in "
      "zipfile.ZipFile(sys.argv[1]).namelist()]' '" +
      zip + "'");
  const std::string unzip = Output("LC_ALL=C.UTF-8 unzip -l '" + zip + "'");
  for (const char8_t* name :
       {u8"baobeishuju/宝贝一/标题.txt", u8"baobeishuju/ＡＢＣ１２３/操作日志.txt",
        u8"baobeishuju/abc/说明.txt"}) {
    // Both tools must list the Chinese names as UTF-8 text.
    EXPECT_NE(python.find(reinterpret_cast<const char*>(name)), std::string::npos) << python;
    EXPECT_NE(unzip.find(reinterpret_cast<const char*>(name)), std::string::npos) << unzip;
  }
}

// A store brought from Windows names its entries in code page 936 bytes on Linux: they go
// into the zip under their Chinese names, and come back under their proper ones.
TEST_F(BackupTest, Cp936ByteNamesGoInAsChineseAndComeBackUnderUtf8Names) {
  const std::string product = "\xB1\xA6\xB1\xB4";     // 宝贝
  const std::string titles = "\xB1\xEA\xCC\xE2.txt";  // 标题.txt
  fs::create_directory(StoragePath() / product);
  // The leading line breaks must survive the round trip unchanged.
  WriteDisk(StoragePath() / product / titles, "\r\n\r\nold entry");
  ASSERT_EQ(BackUpStore(store(), ZipText(), progress_).status, BackupStatus::Written);
  const auto entries = ZipEntries(files_, ZipText());
  EXPECT_EQ(entries.at(reinterpret_cast<const char*>(u8"baobeishuju/宝贝/标题.txt")),
            "\r\n\r\nold entry");

  // The store is emptied, so the product is created anew by the restore.
  fs::remove_all(StoragePath());
  fs::create_directory(StoragePath());
  ASSERT_EQ(RestoreStore(store(), ZipText(), progress_).status, RestoreStatus::Restored);
  EXPECT_EQ(ReadDisk(ProductPath(u8"宝贝") / Native(u8"标题.txt")), "\r\n\r\nold entry");
}
#endif

}  // namespace
}  // namespace veltrano
