// Deleting a product folder's tree through the file layer, as an attacker or an odd
// disk would have it: links swapped in while the deletion runs, trees deeper than a
// path may be long, another file system mounted inside.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "platform/native_file_system.h"
#include "support/disk.h"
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
    NativeFileSystem files([&] {
      if (++listings != c.listing) return;
      fs::remove_all(Product() / c.folder);
      fs::create_directory_symlink(outside_.path(), Product() / c.folder);
    });
    files.DeleteTree(ProductText());
    EXPECT_EQ(TreeSnapshot(outside_.path()), outsideBefore);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Product())));
  }
}

TEST_F(TreeDeletionTest, TreesDeeperThanAPathMayBeLongGoWhole) {
  // 200 levels of 40-character names: about twice what a path may hold.
  const std::string name(40, 'd');
  int folder = ::open(Product().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  for (int level = 0; level < 200; ++level) {
    ASSERT_EQ(::mkdirat(folder, name.c_str(), 0777), 0);
    const int deeper = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(folder);
    folder = deeper;
    ASSERT_GE(folder, 0);
  }
  const int file = ::openat(folder, "bottom.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(file, 0);
  ::close(file);
  ::close(folder);
  static_assert(200 * 41 > PATH_MAX);

  NativeFileSystem().DeleteTree(ProductText());
  EXPECT_FALSE(fs::exists(Product()));
}

// Another file system, or a bind mount of a folder of this one, mounted inside the
// product. In a child process with a mount namespace of its own, so that the mount
// never outlives the test.
TEST_F(TreeDeletionTest, AFileSystemMountedInsideIsNotEntered) {
  fs::create_directory(Product() / "sub" / "mounted");
  const auto outsideBefore = TreeSnapshot(outside_.path());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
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
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no right to mount here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(TreeSnapshot(outside_.path()), outsideBefore);
  // What was not below the mount went, the folders that hold it stayed.
  EXPECT_TRUE(fs::is_directory(Product() / "sub" / "mounted"));
  EXPECT_FALSE(fs::exists(Product() / "h.txt"));
}

}  // namespace
}  // namespace veltrano::platform
