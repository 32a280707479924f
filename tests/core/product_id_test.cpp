// Product ids as the file system will get them: every operation that builds a path
// from an id refuses one that is not exactly one plain folder name under StoreRoot.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/product_admin.h"
#include "store/record_files.h"
#include "support/disk.h"
#include "support/store_fixture.h"
#include "support/tree_snapshot.h"

namespace veltrano {
namespace {

using testing::Native;
using testing::TreeSnapshot;
using testing::WriteDisk;

template <typename String>
String Repeat(const String& piece, int times) {
  String text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

using ProductIdTest = testing::StoreFixture<>;

TEST_F(ProductIdTest, IdsThatAreNoPlainFolderNameTouchNothingInAnyOperation) {
  std::filesystem::create_directory(ProductPath(u8"p"));
  WriteDisk(ProductPath(u8"p") / Native(u8"标题.txt"), "notes");
  WriteDisk(StoragePath() / "beside-products.txt", "x");
  WriteDisk(runFolder_.path() / "beside-the-store.txt", "x");
  const auto before = TreeSnapshot(runFolder_.path());

  const std::string ids[] = {
      // The euro sign, then the folder above, nested folders or control characters.
      "\x80/..",
      "\x80/x",
      "\x80\t",
      "\x80\n",
      // 0xFF is a character of its own (U+F8F5); a lone lead byte decodes to a substitute.
      "\xFF/x",
      "\x81",
      "\x81/x",
      // The four-byte form of a C1 control character.
      "\x81\x30\x81\x30",
      // Longer than a file name may be: 256 bytes, and 172 bytes that are 258 in UTF-8.
      std::string(256, '1'),
      Repeat(std::string("\xB1\xA6"), 86),
      // A folder no listing shows.
      ".hidden",
      // Names Windows alters (it drops trailing dots and spaces) or takes for a device
      // in every folder, with or without an extension and in any case of letters.
      "a.b..",
      "a.",
      "a.\xA1\xA1",  // trimmed to "a."
      "con",
      "PRN",
      "Aux",
      "nul.txt",
      "con.tar.gz",
      "NUL .txt",
      "Com1",
      "com9.log",
      "LPT1",
      "lpt5.txt",
      "COM\x81\x30\x86\x31",      // the superscript one, in its four-byte form
      "lpt\x81\x30\x85\x36.txt",  // the superscript three
      "conin$",
      "CONOUT$.x",
      // The earlier rules.
      "   ",
      "\xA1\xA1",
      " .. ",
      ".",
      "..",
      "../x",
      "a/b",
      "a\\b",
      "a:b",
      "a*",
      "a?",
      "a\"b",
      "<a>",
      "a|b",
      "a\tb",
      "a\x7F",
  };
  for (const std::string& id : ids) {
    const TextView comboText = TextView::Raw(id);
    const FolderChangeOutcome created = CreateProductFolder(store(), comboText);
    EXPECT_EQ(created.message, Message::InvalidProductId) << id;
    EXPECT_FALSE(created.refillList) << id;
    EXPECT_EQ(AppendRecord(store(), comboText, TextView::Raw("abc"), RecordKind::Titles),
              Message::InvalidProductId)
        << id;
    const EditBoxOutcome viewed = ViewRecordFile(store(), comboText, RecordKind::Titles);
    EXPECT_EQ(viewed.message, Message::InvalidProductId) << id;
    EXPECT_FALSE(viewed.editText.has_value()) << id << ": the edit box keeps its text";
    const FolderChangeOutcome deleted = DeleteProductFolder(store(), comboText);
    EXPECT_EQ(deleted.message, Message::InvalidProductId) << id;
    EXPECT_FALSE(deleted.refillList) << id;
  }
  EXPECT_EQ(TreeSnapshot(runFolder_.path()), before);
}

TEST_F(ProductIdTest, NamesTheFileSystemCanHoldAreProducts) {
  struct Case {
    std::string id;
    std::u8string native;
  };
  const Case cases[] = {
      {"\x80", u8"€"},
      {"\x81\x5C\x81\x7C", u8"乗亅"},  // second bytes that look like "\" and "|"
      // 255 bytes in UTF-8.
      {Repeat(std::string("\xB1\xA6"), 85), Repeat(std::u8string(u8"宝"), 85)},
      {"a.b", u8"a.b"},
      // Beside the devices: not one of them.
      {"com10", u8"com10"},
      {"COM0", u8"COM0"},
      {"lpt", u8"lpt"},
      {"console.txt", u8"console.txt"},
      {"COM\xA3\xB1", u8"COM１"},  // the full-width digit is no device's
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CreateProductFolder(store(), TextView::Raw(c.id)).message, Message::None) << c.id;
    EXPECT_TRUE(std::filesystem::is_directory(StoragePath() / std::filesystem::path(c.native)))
        << c.id;
    EXPECT_EQ(AppendRecord(store(), TextView::Raw(c.id), TextView::Raw("abc"), RecordKind::Titles),
              Message::Added)
        << c.id;
  }
}

}  // namespace
}  // namespace veltrano
