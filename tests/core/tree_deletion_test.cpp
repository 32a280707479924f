// Deleting a product folder's tree through the file layer, as an attacker or an odd
// disk would have it: links swapped in while the deletion runs, trees deeper than a
// path may be long, another file system mounted inside.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/native_file_system.h"
#include "support/disk.h"
#include "support/links.h"
#ifndef _WIN32
#include "support/own_mount_namespace.h"
#endif
#include "support/temp_folder.h"
#include "support/tree_snapshot.h"

namespace veltrano::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::TreeSnapshot;
using testing::WriteDisk;

class TreeDeletionTest : public ::testing::Test {
 protected:
  TreeDeletionTest() {
    fs::create_directories(Product() / "sub" / "deeper");
    WriteDisk(Product() / "sub" / "deeper" / "f.txt", "x");
    WriteDisk(Product() / "sub" / "g.txt", "x");
    WriteDisk(Product() / "h.txt", "x");
    fs::create_directory(outside_.path() / "folder");
    WriteDisk(outside_.path() / "folder" / "precious.txt", "keep");
    WriteDisk(outside_.path() / "precious.txt", "keep");
  }

  fs::path Product() const { return store_.path() / "p"; }
  Text ProductText() const { return store_.text() + kPathSeparator + Ascii("p"); }

  TempFolder store_;
  TempFolder outside_;
};

TEST_F(TreeDeletionTest, ALinkSwappedInForAListedFolderGoesAsALink) {
  struct Case {
    int listing;         // the swap comes after this many folders were listed
    const char* folder;  // the folder below the product that becomes a link
  };
  for (const Case c : {Case{1, "sub"}, Case{2, "sub/deeper"}}) {
    SCOPED_TRACE(c.folder);
    fs::create_directories(Product() / "sub" / "deeper");
    const auto outsideBefore = TreeSnapshot(outside_.path());
    int listings = 0;
    bool linked = false;
    NativeFileSystem files([&] {
      if (++listings != c.listing) return;
      fs::remove_all(Product() / c.folder);
      linked = testing::MakeFolderLink(outside_.path(), Product() / c.folder);
    });
    files.DeleteTree(ProductText());
    if (!linked)
      GTEST_SKIP() << "this system makes no links to folders (wine 8.0 makes neither "
                      "symbolic links nor junctions)";
    EXPECT_EQ(TreeSnapshot(outside_.path()), outsideBefore);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Product())));
  }
}

// A folder goes with its read-only files, on Windows as on Linux, where only the
// folder's permission counts; a file at the path stays; a link there goes as a link.
TEST_F(TreeDeletionTest, WhatIsAtThePathDecidesWhatGoes) {
  const fs::path readOnly = Product() / "sub" / "ro.txt";
  WriteDisk(readOnly, "x");
  fs::permissions(readOnly, fs::perms::owner_read);
  WriteDisk(store_.path() / "file", "x");
  NativeFileSystem files;
  files.DeleteTree(ProductText());
  files.DeleteTree(store_.text() + kPathSeparator + Ascii("file"));
  EXPECT_FALSE(fs::exists(Product()));
  EXPECT_EQ(testing::ReadDisk(store_.path() / "file"), "x");

  const auto outsideBefore = TreeSnapshot(outside_.path());
  if (!testing::MakeFileLink(outside_.path() / "precious.txt", store_.path() / "file-link"))
    GTEST_SKIP() << "this system makes no symbolic links to files (Windows without developer "
                    "mode; wine 8.0 makes none)";
  files.DeleteTree(store_.text() + kPathSeparator + Ascii("file-link"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(store_.path() / "file-link")));
  EXPECT_EQ(TreeSnapshot(outside_.path()), outsideBefore);
}

#ifdef _WIN32
// Past MAX_PATH, and short of the 4096 bytes that a path may have on the Linux below wine.
constexpr int kLevels = 20;
static_assert(kLevels * 41 > MAX_PATH);

// Below `folder`, `levels` nested folders named `name`, and a file at the bottom.
bool MakeDeepTree(const fs::path& folder, const std::string& name, int levels) {
  std::wstring path = LR"(\\?\)" + fs::absolute(folder).wstring();
  for (int level = 0; level < levels; ++level) {
    path += L'\\' + std::wstring(name.begin(), name.end());
    if (!::CreateDirectoryW(path.c_str(), nullptr)) return false;
  }
  const HANDLE file = ::CreateFileW((path + L"\\bottom.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  return file != INVALID_HANDLE_VALUE && ::CloseHandle(file);
}
#else
constexpr int kLevels = 200;
static_assert(kLevels * 41 > PATH_MAX);

bool MakeDeepTree(const fs::path& top, const std::string& name, int levels) {
  int folder = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int level = 0; level < levels && folder >= 0; ++level) {
    const int deeper = ::mkdirat(folder, name.c_str(), 0777) == 0
                           ? ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                           : -1;
    ::close(folder);
    folder = deeper;
  }
  if (folder < 0) return false;
  const int file = ::openat(folder, "bottom.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  ::close(folder);
  return file >= 0 && ::close(file) == 0;
}
#endif

TEST_F(TreeDeletionTest, TreesDeeperThanAPathMayBeLongGoWhole) {
  // Levels of 40-character names, more than a path may hold.
  ASSERT_TRUE(MakeDeepTree(Product(), std::string(40, 'd'), kLevels));
  NativeFileSystem().DeleteTree(ProductText());
  EXPECT_FALSE(fs::exists(Product()));
}

// Linux by nature: a mount namespace of its own. A volume mounted on a folder of
// Windows is a reparse point that no wine can make.
#ifndef _WIN32
// Another file system, or a bind mount of a folder of this one, mounted inside the
// product. In a child process with a mount namespace of its own, so that the mount
// never outlives the test.
TEST_F(TreeDeletionTest, AFileSystemMountedInsideIsNotEntered) {
  fs::create_directory(Product() / "sub" / "mounted");
  const auto outsideBefore = TreeSnapshot(outside_.path());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!testing::EnterOwnMountNamespace() ||
        ::mount(outside_.path().c_str(), (Product() / "sub" / "mounted").c_str(), nullptr, MS_BIND,
                nullptr) != 0) {
      ::_exit(77);
    }
    NativeFileSystem().DeleteTree(ProductText());
    const bool kept = fs::exists(Product() / "sub" / "mounted" / "precious.txt") &&
                      !fs::exists(Product() / "h.txt") && !fs::exists(Product() / "sub" / "deeper");
    ::_exit(kept ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77)
    GTEST_SKIP() << "no mount namespace of our own here (neither root nor user namespaces)";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(TreeSnapshot(outside_.path()), outsideBefore);
  // What was not below the mount went, the folders that hold it stayed.
  EXPECT_TRUE(fs::is_directory(Product() / "sub" / "mounted"));
  EXPECT_FALSE(fs::exists(Product() / "h.txt"));
}
#endif

}  // namespace
}  // namespace veltrano::platform
