#include "platform/native_file_system.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include "support/child_test.h"
#include "support/disk.h"
#include "support/links.h"
#include "support/temp_folder.h"

namespace veltrano::platform {
namespace {

using testing::ChildTask;
using testing::ChildTest;
using testing::Native;
using testing::ReadDisk;
using testing::TempFolder;
using testing::WriteDisk;

constexpr Ascii kLockName = "test.lock";

class NativeFileSystemTest : public ::testing::Test {
 protected:
  Text PathOf(std::u8string_view name) const {
    return folder_.text() + kPathSeparator + Cp936(name);
  }
  // Appends to a file of the test's folder, under the folder's lock.
  bool Append(std::u8string_view name, std::span<const std::string_view> pieces) {
    const std::unique_ptr<LockedFolder> locked = files_.LockFolder(folder_.text(), kLockName);
    return locked && locked->AppendFile(Cp936(name), pieces);
  }
  bool Append(std::u8string_view name, std::string_view bytes) {
    const std::array<std::string_view, 1> pieces{bytes};
    return Append(name, pieces);
  }
  std::ptrdiff_t EntryCount() const {
    return std::distance(std::filesystem::directory_iterator(folder_.path()), {});
  }

  TempFolder folder_;
  NativeFileSystem files_;
};

TEST_F(NativeFileSystemTest, WritesAndReadsWholeFilesUnderTheirUnicodeNames) {
  const std::array<std::string_view, 3> pieces{"old", std::string_view("\0zero", 5), "\xB1\xEA"};
  ASSERT_TRUE(Append(u8"标题.txt", pieces));  // a missing file starts empty
  EXPECT_EQ(ReadDisk(folder_.path() / Native(u8"标题.txt")), std::string("old\0zero\xB1\xEA", 10));

  const FileContent content = files_.ReadFile(PathOf(u8"标题.txt"), 10);
  EXPECT_EQ(content.status, ReadStatus::Read);
  EXPECT_EQ(content.bytes.raw(), std::string("old\0zero\xB1\xEA", 10));
  EXPECT_EQ(files_.ReadFile(PathOf(u8"标题.txt"), 9).status, ReadStatus::TooLarge);
  EXPECT_EQ(files_.ReadFile(PathOf(u8"无.txt"), 10).status, ReadStatus::Missing);
  EXPECT_EQ(files_.ReadFile(TextView(), 10).status, ReadStatus::Missing);
  EXPECT_EQ(files_.ReadFile(folder_.text(), 10).status, ReadStatus::Failed);  // a folder

  ASSERT_TRUE(Append(u8"空.txt", ""));
  EXPECT_EQ(ReadDisk(folder_.path() / Native(u8"空.txt")), "");
  EXPECT_EQ(EntryCount(), 3) << "the two files and the lock, no temporary file";
}

// Linux's: names in code page 936 bytes and symbolic links. Wine, unlike Windows, keeps
// an append from replacing a file that is open at all.
#ifndef _WIN32
// Read in pieces of three bytes, so that a piece joins the two files of a pair.
std::string ReadAll(FileStream& stream) {
  std::string bytes;
  std::array<char, 3> piece{};
  while (const std::optional<std::size_t> count = stream.Read(piece)) {
    if (*count == 0) break;
    bytes.append(piece.data(), *count);
  }
  return bytes;
}

TEST_F(NativeFileSystemTest, AnOpenedFileReadsOnInTheVersionItOpened) {
  WriteDisk(folder_.path() / "\xB1\xEA\xCC\xE2.txt", "windows ");  // 标题.txt from Windows
  ASSERT_TRUE(Append(u8"标题.txt", "old"));  // joins it under the UTF-8 name
  OpenedFile opened = files_.OpenFile(PathOf(u8"标题.txt"));
  ASSERT_EQ(opened.status, ReadStatus::Read);
  ASSERT_TRUE(Append(u8"标题.txt", " new"));
  EXPECT_EQ(ReadAll(*opened.stream), "windows old");
  EXPECT_EQ(ReadAll(*files_.OpenFile(PathOf(u8"标题.txt")).stream), "windows old new");

  // Unjoined, the Windows file's bytes come first.
  WriteDisk(folder_.path() / "\xCC\xE2.txt", "one ");  // 题.txt
  WriteDisk(folder_.path() / Native(u8"题.txt"), "two");
  EXPECT_EQ(ReadAll(*files_.OpenFile(PathOf(u8"题.txt")).stream), "one two");

  EXPECT_EQ(files_.OpenFile(PathOf(u8"无.txt")).status, ReadStatus::Missing);
  EXPECT_EQ(files_.OpenFile(PathOf(u8"无/无.txt")).status, ReadStatus::Missing);
  EXPECT_EQ(files_.OpenFile(folder_.text()).status, ReadStatus::Failed);  // a folder
}

TEST_F(NativeFileSystemTest, AnOpenedFileFollowsNoLinkOutOfItsFolder) {
  TempFolder outside;
  WriteDisk(outside.path() / "precious", "outside");
  WriteDisk(folder_.path() / "inside", "inside");
  std::filesystem::create_symlink(outside.path() / "precious", folder_.path() / "out");
  std::filesystem::create_symlink("../" + folder_.path().filename().string() + "/inside",
                                  folder_.path() / "round");
  std::filesystem::create_symlink("inside", folder_.path() / "in");
  EXPECT_EQ(files_.OpenFile(PathOf(u8"out")).status, ReadStatus::Failed);
  EXPECT_EQ(files_.OpenFile(PathOf(u8"round")).status, ReadStatus::Failed);
  EXPECT_EQ(ReadAll(*files_.OpenFile(PathOf(u8"in")).stream), "inside");
  EXPECT_EQ(files_.ReadFile(PathOf(u8"out"), 100).bytes.raw(), "outside") << "viewing as before";
}
#endif

TEST_F(NativeFileSystemTest, NeverCreatesAFolderOrReplacesAReadOnlyFile) {
  EXPECT_EQ(files_.LockFolder(PathOf(u8"无"), kLockName), nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / Native(u8"无")));

  const std::filesystem::path readOnly = folder_.path() / "ro.txt";
  WriteDisk(readOnly, "keep");
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
  EXPECT_FALSE(Append(u8"ro.txt", "new"));  // also when root runs the test
  EXPECT_EQ(ReadDisk(readOnly), "keep");
}

TEST_F(NativeFileSystemTest, AppendsCopyEveryOldByteOfFilesLargerThanOneBuffer) {
  std::string old(2'500'000, '\xB1');
  old[1] = '\0';
  old.back() = '\0';
  const std::filesystem::path record = folder_.path() / Native(u8"标题.txt");
  WriteDisk(record, old);
  const std::array<std::string_view, 2> pieces{"\r\n", std::string_view("a\0b", 3)};
  ASSERT_TRUE(Append(u8"标题.txt", pieces));
  EXPECT_EQ(ReadDisk(record), old + std::string("\r\na\0b", 5));

  std::filesystem::create_directory(folder_.path() / "folder.txt");
  EXPECT_FALSE(Append(u8"folder.txt", pieces));  // exists, cannot be read
  EXPECT_EQ(EntryCount(), 3);
}

TEST_F(NativeFileSystemTest, NamesWindowsWouldAlterAreNotPlainOnAnySystem) {
  // The store trims spaces before it asks, so only the file system sees these.
  for (const Ascii name : {Ascii("a "), Ascii("a. "), Ascii("a . .")})
    EXPECT_FALSE(files_.IsPlainName(name)) << name.view();
  EXPECT_TRUE(files_.IsPlainName(Ascii(" a")));
}

// Past the 260 characters of MAX_PATH, short of what a path may be on the Linux that
// wine runs on.
TEST_F(NativeFileSystemTest, PathsLongerThanMaxPathWork) {
  const Text level = Text::Raw(std::string(40, 'd'));
  Text deep = folder_.text();
  for (int depth = 0; depth < 8; ++depth) {
    deep = deep + kPathSeparator + level;
    ASSERT_TRUE(files_.CreateFolder(deep)) << depth;
  }
  ASSERT_GT(deep.size(), 260u);
  const Text product = deep + kPathSeparator + Cp936(u8"宝贝");
  ASSERT_TRUE(files_.CreateFolder(product));
  {
    const std::unique_ptr<LockedFolder> locked = files_.LockFolder(product, kLockName);
    ASSERT_NE(locked, nullptr);
    const std::array<std::string_view, 1> pieces{"notes"};
    ASSERT_TRUE(locked->AppendFile(Cp936(u8"标题.txt"), pieces));
    ASSERT_TRUE(locked->AppendFile(Cp936(u8"标题.txt"), pieces));
  }
  EXPECT_EQ(files_.ReadFile(product + kPathSeparator + Cp936(u8"标题.txt"), 100).bytes.raw(),
            "notesnotes");
  int entries = 0;
  EXPECT_TRUE(files_.ListFolder(deep, [&](const FolderEntry& entry) {
    entries += entry.name == Cp936(u8"宝贝") && entry.isFolder;
  }));
  EXPECT_EQ(entries, 1);

  files_.DeleteTree(product);
  EXPECT_EQ(files_.Kind(product), EntryKind::Missing);
  EXPECT_EQ(files_.Kind(deep), EntryKind::Folder);
  // Whole, as the test folder's own removal cannot on Windows.
  files_.DeleteTree(folder_.text() + kPathSeparator + level);
  EXPECT_EQ(files_.Kind(folder_.text() + kPathSeparator + level), EntryKind::Missing);
}

// Linux by nature: a file size limit makes writes fail; Windows has no such limit.
#ifndef _WIN32
TEST_F(NativeFileSystemTest, AnAppendThatFailsPartWayLeavesTheOldFileWhole) {
  const std::filesystem::path record = folder_.path() / "record.txt";
  const std::string big(100000, 'x');
  for (const bool existing : {true, false}) {
    if (existing) WriteDisk(record, "old content");
    // A file size limit makes writes fail even for root.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = Append(u8"record.txt", big);
    ::setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadDisk(record), existing ? "old content" : "");
    EXPECT_EQ(EntryCount(), existing ? 2 : 1) << "no temporary file is left";
    std::filesystem::remove(record);
  }
}
#endif

TEST_F(NativeFileSystemTest, AnAppendRemovesWhatKilledAppendsToTheSameFileLeft) {
  WriteDisk(folder_.path() / Native(u8"标题.txt"), "old");
  const std::u8string kept[] = {
      u8"标题.txt.veltrano-abc12",       // not the pattern of ours
      u8"标题.txt.veltrano-abc1234",     //
      u8"标题.txt.veltrano-abc12-",      //
      u8"操作日志.txt.veltrano-abc123",  // another file's: its own append removes it
      u8"notes.veltrano-abc123",
  };
  for (const std::u8string& name : kept) WriteDisk(folder_.path() / Native(name), "x");
  WriteDisk(folder_.path() / Native(u8"标题.txt.veltrano-abc123"), "left");
  WriteDisk(folder_.path() / Native(u8"标题.txt.veltrano-Z9z9Z9"), "left");

  ASSERT_TRUE(Append(u8"标题.txt", "+new"));
  EXPECT_EQ(ReadDisk(folder_.path() / Native(u8"标题.txt")), "old+new");
  std::set<std::string> names, expected{Native(u8"标题.txt").string(), "test.lock"};
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
    names.insert(entry.path().filename().string());
  for (const std::u8string& name : kept) expected.insert(Native(name).string());
  EXPECT_EQ(names, expected);
}

// Appends to a large record, each in a child process killed at a random moment of its
// copy.
TEST_F(NativeFileSystemTest, KilledAppendsLeaveTheRecordWholeAndAtMostOneTemporary) {
  if (const std::optional<std::string> folder = ChildTask()) {
    const std::unique_ptr<LockedFolder> locked =
        files_.LockFolder(StoredFromUtf8(*folder), kLockName);
    ASSERT_NE(locked, nullptr);
    const std::array<std::string_view, 1> plus{"+"};
    for (;;) locked->AppendFile(Cp936(u8"标题.txt"), plus);
  }
  const std::string old(4'000'000, 'r');
  const std::filesystem::path record = folder_.path() / Native(u8"标题.txt");
  WriteDisk(record, old);
  const TempFolder scratch;
  const std::u8string folder = folder_.path().u8string();
  std::mt19937 random(5);
  for (int kill = 0; kill < 12; ++kill) {
    ChildTest child(std::string(folder.begin(), folder.end()), scratch.path());
    ASSERT_TRUE(child.started());
    // Once it has appended, it is appending all the time: a kill at a random moment
    // from then on meets it anywhere in an append.
    for (std::error_code error; std::filesystem::file_size(record, error) <= old.size();)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution(0, 40'000)(random)));
    child.Kill();
    child.Wait();

    const std::string now = ReadDisk(record);
    ASSERT_TRUE(now.starts_with(old) &&
                now.find_first_not_of('+', old.size()) == std::string::npos);
    int temporaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      temporaries += entry.path().filename().u8string().starts_with(u8"标题.txt.veltrano-");
    EXPECT_LE(temporaries, 1) << "after " << kill + 1 << " kills";
  }
}

TEST_F(NativeFileSystemTest, ListsEntriesWithFolderAndLinkFlags) {
  std::filesystem::create_directory(folder_.path() / Native(u8"宝贝"));
  std::filesystem::create_directory(folder_.path() / ".hidden");
  WriteDisk(folder_.path() / "file.txt", "x");
  TempFolder outside;
  WriteDisk(outside.path() / "precious", "x");
  std::map<std::string, std::pair<bool, bool>> expected{
      {"\xB1\xA6\xB1\xB4", {true, false}},
      {".hidden", {true, false}},
      {"file.txt", {false, false}},
  };
  // Wine 8.0 makes no links: the rest still counts there.
  const bool linked = testing::MakeFolderLink(outside.path(), folder_.path() / "link");
  if (linked) expected["link"] = {true, true};

  std::map<std::string, std::pair<bool, bool>> entries;  // name: folder, link
  ASSERT_TRUE(files_.ListFolder(folder_.text(), [&](const FolderEntry& entry) {
    entries[entry.name.raw()] = {entry.isFolder, entry.isLink};
  }));
  EXPECT_EQ(entries, expected);
  EXPECT_FALSE(files_.ListFolder(PathOf(u8"无"), [](const FolderEntry&) {}));
  EXPECT_FALSE(files_.ListFolder(PathOf(u8"file.txt"), [](const FolderEntry&) {}));

  if (linked) {
    EXPECT_EQ(files_.Kind(PathOf(u8"link")), EntryKind::Link);
  }
  EXPECT_EQ(files_.Kind(PathOf(u8"宝贝")), EntryKind::Folder);
  EXPECT_EQ(files_.Kind(PathOf(u8"file.txt")), EntryKind::File);
  EXPECT_EQ(files_.Kind(PathOf(u8"无")), EntryKind::Missing);
}

}  // namespace
}  // namespace veltrano::platform
