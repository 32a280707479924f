/*
 * Tests product folder administration on a real temporary store: creating a folder from trimmed
 * text and logging it, deleting a product tree, listing subfolders with a callback, and opening
 * the storage root beside the run folder. Each test gets its own StoreFixture, whose store(),
 * StoragePath() and ProductPath() name the same folders. Results are checked by reading the disk
 * directly, and the expected log lines are built from kJan5Stamp.
 */
#include "store/product_admin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "store/product_folders.h"
#include "support/disk.h"
#include "support/links.h"
#include "support/store_fixture.h"

namespace veltrano {
namespace {

using testing::kJan5Stamp;
using testing::Native;
using testing::ReadDisk;
using testing::TempFolder;
using testing::WriteDisk;

using ProductAdminTest = testing::StoreFixture<>;

TEST_F(ProductAdminTest, CreatingMakesTheTrimmedFolderAndLogsIt) {
  const FolderChangeOutcome outcome = CreateProductFolder(store(), TextView::Raw("  123456 "));
  EXPECT_TRUE(outcome.refillList);
  EXPECT_EQ(outcome.message, Message::None);
  // A log line is a CRLF, the stamp, ten spaces and the message bytes. Because each line starts
  // with its own CRLF, a second create makes the file exactly the line twice over.
  const std::string line = "\r\n" + std::string(kJan5Stamp) + std::string(10, ' ') +
                           "123456---\xB4\xB4\xBD\xA8\xB3\xC9\xB9\xA6";
  EXPECT_EQ(ReadDisk(ProductPath(u8"123456") / Native(u8"操作日志.txt")), line);

  // An existing folder is kept and gains another line.
  EXPECT_TRUE(CreateProductFolder(store(), TextView::Raw("123456")).refillList);
  EXPECT_EQ(ReadDisk(ProductPath(u8"123456") / Native(u8"操作日志.txt")), line + line);
}

// Empty text gives no refill and no message for both create and delete.
TEST_F(ProductAdminTest, AnEmptyTextDoesNothing) {
  const FolderChangeOutcome empty = CreateProductFolder(store(), TextView::Raw(""));
  EXPECT_FALSE(empty.refillList);
  EXPECT_EQ(empty.message, Message::None);
  EXPECT_FALSE(DeleteProductFolder(store(), TextView::Raw("")).refillList);
  // The storage folder stays empty, so no folder is made for an empty name.
  EXPECT_TRUE(std::filesystem::is_empty(StoragePath()));
}

TEST_F(ProductAdminTest, DeletingRemovesTheWholeTreeButLeavesDotEntries) {
  std::filesystem::create_directories(ProductPath(u8"1") / "sub" / "deeper");
  WriteDisk(ProductPath(u8"1") / "sub" / "deeper" / "f.txt", "x");
  WriteDisk(ProductPath(u8"1") / Native(u8"标题.txt"), "x");
  const std::filesystem::path readOnly = ProductPath(u8"1") / "sub" / "ro.txt";
  WriteDisk(readOnly, "x");
  // A read-only file deep in the tree must not stop the removal: all of product 1 has to vanish.
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
  EXPECT_TRUE(DeleteProductFolder(store(), TextView::Raw(" 1 ")).refillList);
  EXPECT_FALSE(std::filesystem::exists(ProductPath(u8"1")));

  std::filesystem::create_directories(ProductPath(u8"2") / "sub");
  // A dot-named entry survives deletion, so folder 2 stays with .keep in it while its other
  // entries go.
  WriteDisk(ProductPath(u8"2") / ".keep", "x");
  WriteDisk(ProductPath(u8"2") / "sub" / "f.txt", "x");
  DeleteProductFolder(store(), TextView::Raw("2"));
  EXPECT_TRUE(std::filesystem::exists(ProductPath(u8"2") / ".keep"));
  EXPECT_FALSE(std::filesystem::exists(ProductPath(u8"2") / "sub"));

  // Deleting a product that does not exist still asks for the list to be refilled.
  EXPECT_TRUE(DeleteProductFolder(store(), TextView::Raw("never")).refillList);
}

TEST_F(ProductAdminTest, DeletingLeavesWhatLinksPointTo) {
  TempFolder outside;
  WriteDisk(outside.path() / "precious.txt", "x");
  std::filesystem::create_directory(ProductPath(u8"3"));
  if (!testing::MakeFolderLink(outside.path(), ProductPath(u8"3") / "folder-link") ||
      !testing::MakeFolderLink(outside.path(), ProductPath(u8"4"))) {
    GTEST_SKIP() << "this system makes no links to folders (wine 8.0 makes neither symbolic "
                    "links nor junctions)";
  }
  std::error_code noFileLinks;  // Windows gives them only to the privileged
  std::filesystem::create_symlink(outside.path() / "precious.txt", ProductPath(u8"3") / "file-link",
                                  noFileLinks);
  // Product 3 holds links and product 4 is itself a link.
  DeleteProductFolder(store(), TextView::Raw("3"));
  DeleteProductFolder(store(), TextView::Raw("4"));
  EXPECT_FALSE(std::filesystem::exists(ProductPath(u8"3")));
  EXPECT_FALSE(testing::IsLink(ProductPath(u8"4")));
  // The tree goes and 4 stops being a link, but the file outside keeps its content.
  EXPECT_EQ(ReadDisk(outside.path() / "precious.txt"), "x");
}

TEST_F(ProductAdminTest, ListingGivesFoldersNotStartingWithADotAndDispatchesAfterEach) {
  std::filesystem::create_directory(ProductPath(u8"宝贝"));
  std::filesystem::create_directory(ProductPath(u8".cache"));
  std::filesystem::create_directory(ProductPath(u8"456"));
  WriteDisk(StoragePath() / "file.txt", "x");
  int dispatched = 0;
  // dispatched counts calls of the callback. The check below expects three for these four entries,
  // while only two names come back.
  std::vector<Text> names = ListSubfolders(files_, store().root, [&] { ++dispatched; });
  // Sorting makes the comparison independent of the order the listing returns.
  std::sort(names.begin(), names.end());
  // The non-ASCII folder comes back in the stored encoding rather than UTF-8, so it is compared as
  // raw bytes.
  EXPECT_EQ(names, (std::vector<Text>{Text("456"), Text(TextView::Raw("\xB1\xA6\xB1\xB4"))}));
  EXPECT_EQ(dispatched, 3);

  // The root without its trailing separator lists the same two folders.
  const Text withoutSeparator(TextView::Raw(store().root.raw().substr(0, store().root.size() - 1)));
  EXPECT_EQ(ListSubfolders(files_, withoutSeparator, [] {}).size(), 2u);
  // A missing folder lists nothing rather than failing.
  EXPECT_TRUE(ListSubfolders(files_, store().root + Ascii("missing"), [] {}).empty());
}

TEST(StoreRoot, IsCreatedWhenMissingAndLiesBesideTheProgram) {
  TempFolder run;
  platform::NativeFileSystem files;
  // The root is the run folder plus /baobeishuju/ with a trailing slash. A second call on the
  // existing folder returns the same text.
  EXPECT_EQ(OpenStoreRoot(files, run.text()), run.text() + Ascii("/baobeishuju/"));
  EXPECT_TRUE(std::filesystem::is_directory(run.path() / "baobeishuju"));
  EXPECT_TRUE(HasStorageFolder(files, run.text()));
  EXPECT_EQ(OpenStoreRoot(files, run.text()), run.text() + Ascii("/baobeishuju/"));

  // A program in the root folder has the empty run folder and no doubled separator.
  EXPECT_EQ(StoreRootOf(Text()).raw(), "/baobeishuju/");

  TempFolder blocked;
  // A file occupying the storage folder's name must be left untouched.
  WriteDisk(blocked.path() / "baobeishuju", "a file");
  OpenStoreRoot(files, blocked.text());
  EXPECT_EQ(ReadDisk(blocked.path() / "baobeishuju"), "a file");
  // Listing beneath that file is empty, and HasStorageFolder reports false.
  EXPECT_TRUE(ListSubfolders(files, blocked.text() + Ascii("/baobeishuju/"), [] {}).empty());
  EXPECT_FALSE(HasStorageFolder(files, blocked.text()));

  // A run folder that cannot take the storage folder (here: one that is gone).
  const Text gone = run.text() + Ascii("/gone");
  OpenStoreRoot(files, gone);
  EXPECT_FALSE(HasStorageFolder(files, gone));
}

}  // namespace
}  // namespace veltrano
