// The promises of FileSystem (platform/file_system.h) as the native file system keeps
// them: the same tests on Linux and, cross-built, under wine. What one system alone can
// make is a case of its own: left out elsewhere, or skipped with the reason where the
// system may make it (links: wine 8.0 makes none). Deleting trees is in
// tree_deletion_test.cpp, names in code page 936 bytes in cp936_names_test.cpp.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "platform/native_file_system.h"

#ifndef _WIN32
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>

#include <csignal>
#include <cstddef>

#include "support/child_process.h"
#endif

#include "support/child_test.h"
#include "support/disk.h"
#include "support/held_file.h"
#include "support/links.h"
#include "support/print_file_system.h"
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

// Windows replaces no file that another program holds open, and lets a program hold a
// file so that no other reads it; Linux has neither.
#ifdef _WIN32
constexpr bool kHoldsKeepFiles = true;
#else
constexpr bool kHoldsKeepFiles = false;
#endif

constexpr char kNoFileLinks[] =
    "this system makes no symbolic links to files (Windows without developer mode; wine 8.0 "
    "makes none)";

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

class FileSystemTest : public ::testing::Test {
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
  bool HasTemporary() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      if (entry.path().filename().u8string().find(u8".veltrano-") != std::u8string::npos)
        return true;
    return false;
  }

  TempFolder folder_;
  NativeFileSystem native_;
  FileSystem& files_ = native_;
};

TEST_F(FileSystemTest, WritesAndReadsWholeFilesUnderTheirUnicodeNames) {
  const std::array<std::string_view, 3> pieces{"old", std::string_view("\0zero", 5), "\xB1\xEA"};
  ASSERT_TRUE(Append(u8"标题.txt", pieces));  // a missing file starts empty
  EXPECT_EQ(ReadDisk(folder_.path() / Native(u8"标题.txt")), std::string("old\0zero\xB1\xEA", 10));

  const FileContent content = files_.ReadFile(PathOf(u8"标题.txt"), 10);
  EXPECT_EQ(content.status, ReadStatus::Read);
  EXPECT_EQ(content.bytes.raw(), std::string("old\0zero\xB1\xEA", 10));
  EXPECT_EQ(files_.ReadFile(PathOf(u8"标题.txt"), 9).status, ReadStatus::TooLarge);
  EXPECT_EQ(ReadAll(*files_.OpenFile(PathOf(u8"标题.txt")).stream),
            std::string("old\0zero\xB1\xEA", 10));

  ASSERT_TRUE(Append(u8"空.txt", ""));
  EXPECT_EQ(ReadDisk(folder_.path() / Native(u8"空.txt")), "");
  EXPECT_EQ(files_.ReadFile(PathOf(u8"空.txt"), 0).status, ReadStatus::Read);
  EXPECT_EQ(EntryCount(), 3) << "the two files and the lock, no temporary file";
}

TEST_F(FileSystemTest, ReadingTellsAMissingFileFromOneThatCannotBeRead) {
  WriteDisk(folder_.path() / "file.txt", "x");
  std::filesystem::create_directory(folder_.path() / "folder.txt");
  struct Case {
    Text path;
    ReadStatus status;
  };
  const Case cases[] = {
      {PathOf(u8"无.txt"), ReadStatus::Missing},
      {PathOf(u8"无/无.txt"), ReadStatus::Missing},            // nor its folder
      {PathOf(u8"file.txt/无.txt"), ReadStatus::Missing},      // a file where the folder would be
      {folder_.text() + kPathSeparator, ReadStatus::Missing},  // no name
      {Text(), ReadStatus::Missing},
      {PathOf(u8"folder.txt"), ReadStatus::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.raw());
    EXPECT_EQ(files_.ReadFile(c.path, 100).status, c.status);
    const OpenedFile opened = files_.OpenFile(c.path);
    EXPECT_EQ(opened.status, c.status);
    EXPECT_EQ(opened.stream, nullptr);
  }
}

TEST_F(FileSystemTest, AnOpenedFileReadsOnInTheVersionItOpened) {
  ASSERT_TRUE(Append(u8"标题.txt", "old"));
  OpenedFile opened = files_.OpenFile(PathOf(u8"标题.txt"));
  ASSERT_EQ(opened.status, ReadStatus::Read);
  // Linux replaces the file at once: the stream reads on after the append is done.
  // Windows replaces it only once the stream has let go of it: it reads while the append
  // waits with its new file written.
  std::future<bool> appended =
      std::async(std::launch::async, [&] { return Append(u8"标题.txt", " new"); });
  if (kHoldsKeepFiles) {
    while (!HasTemporary() &&
           appended.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      std::this_thread::yield();
  } else {
    ASSERT_TRUE(appended.get());
  }
  EXPECT_EQ(ReadAll(*opened.stream), "old");
  opened.stream.reset();
  if (kHoldsKeepFiles) {
    EXPECT_TRUE(appended.get());
  }
  EXPECT_EQ(ReadAll(*files_.OpenFile(PathOf(u8"标题.txt")).stream), "old new");
}

// Viewing follows a link wherever it leads; finding only down from the record's
// folder, as the kernel resolves a name beneath a folder, at every step of a chain of
// links. An append reads through a link and leaves a file in its place.
TEST_F(FileSystemTest, ReadingFollowsLinksAndFindingOnlyThoseThatStayInTheFolder) {
  TempFolder outside;
  WriteDisk(outside.path() / "precious", "outside");
  WriteDisk(folder_.path() / "inside", "inside");
  std::filesystem::create_directory(folder_.path() / "sub");
  WriteDisk(folder_.path() / "sub" / "deeper", "deeper");
  // Links part-way of a chain: one climbing above the folder and back in, one absolute.
  const std::filesystem::path climbing =
      std::filesystem::path("..") / ".." / folder_.path().filename() / "inside";
  if (!testing::MakeFileLink(climbing, folder_.path() / "sub" / "climbing") ||
      !testing::MakeFolderLink(folder_.path(), folder_.path() / "absolute")) {
    GTEST_SKIP() << kNoFileLinks;
  }
  struct Case {
    const char8_t* name;
    std::filesystem::path target;
    const char* bytes;
    bool found;
  };
  const Case cases[] = {
      {u8"out", outside.path() / "precious", "outside", false},
      {u8"round", std::filesystem::path("..") / folder_.path().filename() / "inside", "inside",
       false},
      {u8"in", "inside", "inside", true},
      {u8"down", std::filesystem::path("sub") / "deeper", "deeper", true},
      {u8"back", std::filesystem::path("sub") / ".." / "inside", "inside", true},
      {u8"chain", std::filesystem::path("sub") / "climbing", "inside", false},
      {u8"through", std::filesystem::path("absolute") / "inside", "inside", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(c.name));
    if (!testing::MakeFileLink(c.target, folder_.path() / c.name)) GTEST_SKIP() << kNoFileLinks;
    EXPECT_EQ(files_.ReadFile(PathOf(c.name), 100).bytes.raw(), c.bytes);
    const OpenedFile opened = files_.OpenFile(PathOf(c.name));
    EXPECT_EQ(opened.status, c.found ? ReadStatus::Read : ReadStatus::Failed);
    if (opened.stream) {
      EXPECT_EQ(ReadAll(*opened.stream), c.bytes);
    }
  }
  ASSERT_TRUE(Append(u8"out", "+"));
  EXPECT_FALSE(testing::IsLink(folder_.path() / "out"));
  EXPECT_EQ(ReadDisk(folder_.path() / "out"), "outside+");
  EXPECT_EQ(ReadDisk(outside.path() / "precious"), "outside");
}

// As an editor or a virus scanner holds a record: it is read as it stands, and an
// append waits for the holder to let go, on Windows for a while only.
TEST_F(FileSystemTest, AHeldFileIsReadAsItStandsAndAnAppendWaitsForItsHolder) {
  const std::filesystem::path record = folder_.path() / Native(u8"标题.txt");
  WriteDisk(record, "old");
  {
    testing::HeldFile held(record);
    ASSERT_TRUE(held.held());
    EXPECT_EQ(files_.ReadFile(PathOf(u8"标题.txt"), 100).bytes.raw(), "old");
    EXPECT_EQ(ReadAll(*files_.OpenFile(PathOf(u8"标题.txt")).stream), "old");
    // Let go a while after the new file is there, when the append has met the holder:
    // well within what it waits for, and long after a first try.
    std::atomic<bool> done = false;
    std::thread holder([&] {
      while (!done && !HasTemporary()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      held.LetGo();
    });
    const bool appended = Append(u8"标题.txt", "+new");
    done = true;
    holder.join();
    EXPECT_TRUE(appended);
    EXPECT_EQ(ReadDisk(record), "old+new");
  }
  {
    testing::HeldFile held(record);
    EXPECT_EQ(Append(u8"标题.txt", "+more"), !kHoldsKeepFiles) << "a holder that never lets go";
  }
  EXPECT_EQ(ReadDisk(record), kHoldsKeepFiles ? "old+new" : "old+new+more");
  EXPECT_FALSE(HasTemporary());

  const testing::HeldFile readersKeptOut(record, false);
  const ReadStatus keptOut = kHoldsKeepFiles ? ReadStatus::Failed : ReadStatus::Read;
  EXPECT_EQ(files_.ReadFile(PathOf(u8"标题.txt"), 100).status, keptOut);
  EXPECT_EQ(files_.OpenFile(PathOf(u8"标题.txt")).status, keptOut);
}

TEST_F(FileSystemTest, NeverCreatesAFolderOrReplacesAReadOnlyFile) {
  EXPECT_EQ(files_.LockFolder(PathOf(u8"无"), kLockName), nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / Native(u8"无")));

  const std::filesystem::path readOnly = folder_.path() / "ro.txt";
  WriteDisk(readOnly, "keep");
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
  EXPECT_FALSE(Append(u8"ro.txt", "new"));  // also when root runs the test
  EXPECT_EQ(ReadDisk(readOnly), "keep");
}

TEST_F(FileSystemTest, FoldersAreMadeOneLevelAtATimeAndLocksNeverThroughALink) {
  EXPECT_FALSE(files_.CreateFolder(PathOf(u8"宝贝/记录")));
  EXPECT_TRUE(files_.CreateFolder(PathOf(u8"宝贝")));
  EXPECT_FALSE(files_.CreateFolder(PathOf(u8"宝贝"))) << "it is there already";
  EXPECT_EQ(files_.Kind(PathOf(u8"宝贝")), EntryKind::Folder);

  const Text product = PathOf(u8"宝贝");
  std::filesystem::create_directory(folder_.path() / Native(u8"宝贝") / "folder.lock");
  EXPECT_EQ(files_.LockFolder(product, Ascii("folder.lock")), nullptr);
  TempFolder outside;
  if (!testing::MakeFileLink(outside.path() / "elsewhere.lock",
                             folder_.path() / Native(u8"宝贝") / "link.lock")) {
    GTEST_SKIP() << kNoFileLinks;
  }
  EXPECT_EQ(files_.LockFolder(product, Ascii("link.lock")), nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
}

TEST_F(FileSystemTest, AppendsCopyEveryOldByteOfFilesLargerThanOneBuffer) {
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

TEST_F(FileSystemTest, NamesWindowsWouldAlterAreNotPlainOnAnySystem) {
  // The store trims spaces before it asks, so only the file system sees these.
  for (const Ascii name : {Ascii("a "), Ascii("a. "), Ascii("a . .")})
    EXPECT_FALSE(files_.IsPlainName(name)) << name.view();
  EXPECT_TRUE(files_.IsPlainName(Ascii(" a")));
}

// Past the 260 characters of MAX_PATH, short of what a path may be on the Linux that
// wine runs on.
TEST_F(FileSystemTest, PathsLongerThanMaxPathWork) {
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
  const Text record = product + kPathSeparator + Cp936(u8"标题.txt");
  EXPECT_EQ(files_.ReadFile(record, 100).bytes.raw(), "notesnotes");
  {
    const OpenedFile opened = files_.OpenFile(record);
    ASSERT_EQ(opened.status, ReadStatus::Read);
    EXPECT_EQ(ReadAll(*opened.stream), "notesnotes");
  }
  EXPECT_EQ(files_.Kind(record), EntryKind::File);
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
TEST_F(FileSystemTest, AnAppendThatFailsPartWayLeavesTheOldFileWhole) {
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

TEST_F(FileSystemTest, AnAppendRemovesWhatKilledAppendsToTheSameFileLeft) {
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
TEST_F(FileSystemTest, KilledAppendsLeaveTheRecordWholeAndAtMostOneTemporary) {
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

// Four processes, as four copies of the program, each writing "(" and ")" in two
// appends under one lock: two of them inside at once would nest the marks.
TEST_F(FileSystemTest, TheLockLetsOneProcessInAtATime) {
  constexpr int kProcesses = 4, kTurns = 25;
  const std::array<std::string_view, 1> open{"("}, close{")"};
  if (const std::optional<std::string> task = ChildTask()) {
    const std::filesystem::path folder(std::u8string(task->begin(), task->end()));
    while (!std::filesystem::exists(folder / "start"))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int turn = 0; turn < kTurns; ++turn) {
      const std::unique_ptr<LockedFolder> locked =
          files_.LockFolder(StoredFromUtf8(*task), kLockName);
      ASSERT_NE(locked, nullptr);
      ASSERT_TRUE(locked->AppendFile(Ascii("turns"), open));
      ASSERT_TRUE(locked->AppendFile(Ascii("turns"), close));
    }
    return;
  }
  const TempFolder scratch;
  const std::u8string folder = folder_.path().u8string();
  std::vector<std::unique_ptr<ChildTest>> children;
  for (int process = 0; process < kProcesses; ++process) {
    children.push_back(
        std::make_unique<ChildTest>(std::string(folder.begin(), folder.end()), scratch.path()));
    ASSERT_TRUE(children.back()->started());
  }
  WriteDisk(folder_.path() / "start", "");
  for (const auto& child : children) EXPECT_EQ(child->Wait(), 0);
  std::string expected;
  for (int turn = 0; turn < kProcesses * kTurns; ++turn) expected += "()";
  EXPECT_EQ(ReadDisk(folder_.path() / "turns"), expected);
}

TEST_F(FileSystemTest, ListsEntriesWithFolderAndLinkFlags) {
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

#if !defined(_WIN32) && (defined(__x86_64__) || defined(__aarch64__))
#ifdef __x86_64__
constexpr __u32 kArchitecture = AUDIT_ARCH_X86_64;
#else
constexpr __u32 kArchitecture = AUDIT_ARCH_AARCH64;
#endif

// From here on, a stat that follows a link (newfstatat or statx with neither
// AT_SYMLINK_NOFOLLOW nor AT_EMPTY_PATH) ends this process: the look at where a link
// leads that a dead network mount would hang, or an automount path answer with a mount.
bool EndOnAStatThroughALink() {
  constexpr __u32 kAllow = 10, kNotFollowing = AT_SYMLINK_NOFOLLOW | AT_EMPTY_PATH;
  sock_filter program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 0, kAllow - 2),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_newfstatat, 0, 2),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[3])),
      BPF_STMT(BPF_JMP | BPF_JA | BPF_K, 2),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_statx, 0, kAllow - 7),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kNotFollowing, kAllow - 9, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  static_assert(std::size(program) == kAllow + 1);
  const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Deleting a tree and an append's clean-up of leftovers need only names: neither looks
// at where a link leads, which could hang on a dead network mount, so both go on in a
// process that such a look ends. Listing a folder for the caller does look, which shows
// that the look is caught.
TEST_F(FileSystemTest, NeitherADeletionNorAnAppendLooksThroughALink) {
  TempFolder outside;
  WriteDisk(outside.path() / "precious", "keep");
  const std::filesystem::path product = folder_.path() / "p";
  std::filesystem::create_directory(product);
  std::filesystem::create_directory_symlink(outside.path(), product / "folder-link");
  std::filesystem::create_symlink(outside.path() / "precious", folder_.path() / "file-link");
  WriteDisk(folder_.path() / "record.txt", "old");
  WriteDisk(folder_.path() / "record.txt.veltrano-abc123", "left");
  struct Case {
    const char* what;
    std::function<bool()> work;
    bool survives;
  };
  const Case cases[] = {
      {"an append", [&] { return Append(u8"record.txt", "+new"); }, true},
      {"a deletion",
       [&] {
         files_.DeleteTree(PathOf(u8"p"));
         return true;
       },
       true},
      {"a listing", [&] { return files_.ListFolder(folder_.text(), [](const FolderEntry&) {}); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::ChildEnd end =
        testing::RunInChild([&] { return EndOnAStatThroughALink() && c.work(); });
    EXPECT_EQ(end.exited && end.answer, c.survives);
  }
  EXPECT_EQ(ReadDisk(folder_.path() / "record.txt"), "old+new");
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "record.txt.veltrano-abc123"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(product)));
  EXPECT_EQ(ReadDisk(outside.path() / "precious"), "keep");
}
#endif

}  // namespace
}  // namespace veltrano::platform
