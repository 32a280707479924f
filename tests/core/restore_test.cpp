// Restoring a backup zip into this store: how each file joins this side's, and what a
// hostile or broken zip may not do.

#include "store/restore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/stored_text.h"
#include "store/record_files.h"
#include "support/disk.h"
#ifndef _WIN32
#include "support/child_process.h"
#endif
#include "support/store_fixture.h"
#include "support/tree_snapshot.h"
#include "support/zip_bytes.h"

namespace veltrano {
namespace {

namespace fs = std::filesystem;
using platform::Cp936;
using testing::kJan5Stamp;
using testing::Native;
using testing::ReadDisk;
using testing::TreeSnapshot;
using testing::WriteDisk;
using testing::ZipBytes;
using testing::ZipBytesEntry;
using testing::ZipFile;
using testing::ZipFileWithoutUtf8Flag;

// Copies each char8_t as one byte, without converting anything, so u8 literals can be joined with
// the std::string names and contents that ZipFile and WriteDisk take.
std::string Utf8(std::u8string_view text) {
  return std::string(text.begin(), text.end());
}

// A path below a folder as TreeSnapshot names it, with the system's separators.
std::string SnapshotName(std::u8string_view relative) {
  // make_preferred turns each '/' into the system's separator, so the key matches TreeSnapshot's
  // names on Windows as well as elsewhere.
  return Utf8(fs::path(relative).make_preferred().u8string());
}

// A RestoreProgress whose answer decides whether the restore goes on; a false return is how a test
// cancels.
class Progress final : public RestoreProgress {
 public:
  // With the default SIZE_MAX the restore never stops; the cancel test sets 3, so every call made
  // with three or more entries done returns false.
  std::size_t stopAt = SIZE_MAX;  // entries

  // The entry's name and the total are ignored; only the count of entries done is compared.
  bool Restoring(TextView, std::size_t entriesDone, std::size_t) override {
    return entriesDone < stopAt;
  }
};

// Restores write their zip into the fixture's run folder, beside the store, so TreeSnapshot of
// that folder sees both the zip and the store.
class RestoreTest : public testing::StoreFixture<> {
 protected:
  // Each call overwrites the same backup.zip, so a test restores one zip at a time.
  RestoreOutcome Restore(const std::vector<ZipBytesEntry>& entries) {
    WriteDisk(runFolder_.path() / "backup.zip", ZipBytes(entries));
    // The path is given as text with '/' and points at the file just written; progress_ lets a
    // test cancel.
    return RestoreStore(store(), runFolder_.text() + Ascii("/backup.zip"), progress_);
  }

  // Kept in the fixture so a test can set stopAt before it calls Restore.
  Progress progress_;
};

// Record entries and log lines, each stamped at its own second of 2024-01-05 9:03.
std::string Entry(int second, std::string_view body) {
  // Two CRLFs, the stamp bytes around the second, 51 dashes, a CRLF and the body. e2's body holds
  // a blank line, so a merge that split entries at blank lines alone would yield a different
  // result in "diverged".
  return "\r\n\r\n2024\xC4\xEA"
         "1\xD4\xC2"
         "5\xC8\xD5"
         "9\xCA\xB1"
         "3\xB7\xD6" +
         std::to_string(second) + "\xC3\xEB" + std::string(51, '-') + "\r\n" + std::string(body);
}
// One CRLF, the stamp, ten spaces and the message: the same layout as kRestoredLine, so log cases
// can compare whole files.
std::string LogLine(int second, std::string_view message) {
  return "\r\n2024\xC4\xEA"
         "1\xD4\xC2"
         "5\xC8\xD5"
         "9\xCA\xB1"
         "3\xB7\xD6" +
         std::to_string(second) + "\xC3\xEB" + std::string(10, ' ') + std::string(message);
}
// The restore's own line in a product's log, at the fixture clock's moment.
const std::string kRestoredLine = "\r\n" + std::string(kJan5Stamp) + std::string(10, ' ') +
                                  "\xB4\xD3\xB1\xB8\xB7\xDD\xBB\xD6\xB8\xB4";  // 从备份恢复

// Each case recreates product p, writes this side's file unless the case is "missing here",
// restores a backup holding that one file, and checks the kind of change and the resulting bytes.
// For "diverged" records, this side has e1+e2 and the backup has e1+e3. The backup shares e1, so
// only e3 is appended, giving e1+e2+e3 and Merged. When the backup is older, this side's longer
// file is kept and the change is Unchanged.
TEST_F(RestoreTest, ARecordOrTheLogOnBothSidesKeepsEveryEntryOfEither) {
  struct Case {
    const char* what;
    std::string here, backup, after;
    FileChange change;
  };
  const std::string e1 = Entry(1, "one"), e2 = Entry(2, "two\r\n\r\nstill two"),
                    e3 = Entry(3, "three");
  const std::string l1 = LogLine(1, "a"), l2 = LogLine(2, "b"), l3 = LogLine(3, "c");
  // "sharing no entry" appends the whole backup after this side's text, because no entry matches
  // to line the files up.
  const std::vector<Case> records = {
      {"equal", e1 + e2, e1 + e2, e1 + e2, FileChange::Unchanged},
      {"backup newer", e1, e1 + e2, e1 + e2, FileChange::Extended},
      {"backup older", e1 + e2, e1, e1 + e2, FileChange::Unchanged},
      {"diverged", e1 + e2, e1 + e3, e1 + e2 + e3, FileChange::Merged},
      // e1 is no longer shared: the backup's whole file goes after this side's.
      {"diverged inside a body", e1 + "x", e1 + "y" + e3, e1 + "x" + e1 + "y" + e3,
       FileChange::Merged},
      {"sharing no entry", "loose notes", e1, "loose notes" + e1, FileChange::Merged},
      {"missing here", "", e1, e1, FileChange::Created},
  };
  // Unlike a record, the log itself gains kRestoredLine at its end whenever the restore extended
  // or merged it.
  const std::vector<Case> logs = {
      {"equal", l1 + l2, l1 + l2, l1 + l2, FileChange::Unchanged},
      {"backup newer", l1, l1 + l2, l1 + l2 + kRestoredLine, FileChange::Extended},
      {"backup older", l1 + l2, l1, l1 + l2, FileChange::Unchanged},
      {"diverged", l1 + l2, l1 + l3, l1 + l2 + l3 + kRestoredLine, FileChange::Merged},
      {"diverged in the stamp", l1 + l2 + "x", l1 + l3, l1 + l2 + "x" + l3 + kRestoredLine,
       FileChange::Merged},
  };
  // Every record case runs first, then every log case, each in the same product p.
  for (const bool isLog : {false, true}) {
    const std::u8string_view file = isLog ? u8"操作日志.txt" : u8"标题.txt";
    for (const Case& c : isLog ? logs : records) {
      SCOPED_TRACE(std::string(isLog ? "log, " : "record, ") + c.what);
      // Recreating p removes the previous case's file and log, which would otherwise be merged
      // into this case.
      fs::remove_all(ProductPath(u8"p"));
      fs::create_directory(ProductPath(u8"p"));
      // Only here is the file absent, so the restore must create it and report Created.
      if (c.what != std::string("missing here"))
        WriteDisk(ProductPath(u8"p") / Native(file), c.here);
      const RestoreOutcome outcome = Restore({ZipFile("baobeishuju/p/" + Utf8(file), c.backup)});
      ASSERT_EQ(outcome.files.size(), 1u);
      EXPECT_EQ(outcome.files[0].change, c.change);
      EXPECT_EQ(ReadDisk(ProductPath(u8"p") / Native(file)), c.after);
      // Restoring a record writes the product's log: exactly the restore line after a change, and
      // nothing readable when the record was unchanged.
      if (!isLog) {
        const bool changed = c.change != FileChange::Unchanged;
        EXPECT_EQ(ReadDisk(ProductPath(u8"p") / Native(u8"操作日志.txt")),
                  changed ? kRestoredLine : "");
      }
    }
  }
}

// The name without the UTF-8 flag is read as code page 936 and lands under its Unicode name. For
// other files, this side's bytes are kept unless the backup's copy begins with them: "mine"
// against "theirs" stays "mine", while "start" becomes "start and more".
TEST_F(RestoreTest, NamesWithoutTheUtf8FlagAreCodePage936AndOtherFilesAreOnlyEverExtended) {
  fs::create_directory(ProductPath(u8"p"));
  WriteDisk(ProductPath(u8"p") / "notes.txt", "mine");
  WriteDisk(ProductPath(u8"p") / "more.txt", "start");
  // Unix mode 040755 marks a directory, so this entry brings an empty product folder with no file
  // in it.
  ZipBytesEntry emptyProduct = ZipFile("baobeishuju/empty/", "");
  emptyProduct.unixMode = 040755;
  const RestoreOutcome outcome = Restore({
      ZipFileWithoutUtf8Flag("baobeishuju/\xB1\xA6\xB1\xB4/\xB1\xEA\xCC\xE2.txt",
                             "cp936"),  // 宝贝/标题.txt
      ZipFile("baobeishuju/p/notes.txt", "theirs"),
      ZipFile("baobeishuju/p/more.txt", "start and more"),
      emptyProduct,
  });
  EXPECT_TRUE(outcome.refused.empty());
  EXPECT_EQ(ReadDisk(ProductPath(u8"宝贝") / Native(u8"标题.txt")), "cp936");
  EXPECT_EQ(ReadDisk(ProductPath(u8"p") / "notes.txt"), "mine");
  EXPECT_EQ(ReadDisk(ProductPath(u8"p") / "more.txt"), "start and more");
  EXPECT_TRUE(fs::is_directory(ProductPath(u8"empty")));
  // The two new products are 宝贝 and empty; p already existed.
  ASSERT_EQ(outcome.createdProducts.size(), 2u);
  // The summary must say that this side's copy was kept, since notes.txt kept "mine" over the
  // backup's file.
  EXPECT_NE(RestoreSummary(outcome).find(u8"保留本机"), std::u8string::npos);
}

// Each case puts hostile entries beside one good record. Exactly one entry must be refused, with
// the expected reason, and the run folder must change only by the good product and what any sound
// entries in p or q bring. No name may hold "evil", and no file may hold the link's target.
TEST_F(RestoreTest, AHostileEntryIsRefusedAndListedAndTheRestIsRestored) {
  struct Case {
    const char* what;
    std::vector<ZipBytesEntry> entries;  // beside a sound one
    Refusal why;
  };
  // One MiB of zero bytes deflates to very little, yet expands far past the claimed 1000 bytes, so
  // the entry is Damaged.
  const std::string lots(1 << 20, '\0');
  ZipBytesEntry bomb = ZipFile("baobeishuju/p/bomb.txt", lots);
  bomb.deflated = true;
  bomb.claimedSize = 1000;
  // Ten bytes stored under a claim of 100 makes the entry Damaged.
  ZipBytesEntry shortOfItsSize = ZipFile("baobeishuju/p/short.txt", "ten bytes!");
  shortOfItsSize.claimedSize = 100;
  ZipBytesEntry huge = ZipFile("baobeishuju/p/huge.txt", "small");
  // One byte over kViewLimit is refused as TooLarge on the claim alone.
  huge.claimedSize = static_cast<std::uint32_t>(kViewLimit + 1);
  ZipBytesEntry link = ZipFile("baobeishuju/p/link.txt", "/etc/passwd");
  // These are st_mode file types: 0120000 is a symbolic link, 0020000 a character device and
  // 0010000 a FIFO; each must be refused as NotAFile.
  link.unixMode = 0120777;
  ZipBytesEntry device = ZipFile("baobeishuju/p/device", "");
  device.unixMode = 0020666;
  ZipBytesEntry fifo = ZipFile("baobeishuju/p/fifo", "");
  fifo.unixMode = 0010644;
  ZipBytesEntry linkedProduct = ZipFile("baobeishuju/q/", "");
  linkedProduct.unixMode = 0120777;
  ZipBytesEntry encrypted = ZipFile("baobeishuju/p/secret.txt", "xxxxxxxxxxxxxxxx");
  encrypted.encrypted = true;
  // Byte 0x81 followed by '.' has no valid trail byte, so the name cannot be read as code page 936
  // and is refused as BadName.
  ZipBytesEntry badCp936 = ZipFileWithoutUtf8Flag("baobeishuju/p/\x81.txt", "x");
  const std::vector<Case> cases = {
      {"climbing", {ZipFile("../evil.txt", "x")}, Refusal::BadName},
      {"climbing inside", {ZipFile("baobeishuju/../evil.txt", "x")}, Refusal::BadName},
      {"climbing from a product", {ZipFile("baobeishuju/p/../../evil.txt", "x")}, Refusal::BadName},
      {"absolute", {ZipFile("/tmp/evil.txt", "x")}, Refusal::BadName},
      {"drive letter", {ZipFile("C:/evil.txt", "x")}, Refusal::BadName},
      {"drive-relative", {ZipFile("c:evil.txt", "x")}, Refusal::BadName},
      {"backslashes", {ZipFile("baobeishuju\\p\\evil.txt", "x")}, Refusal::BadName},
      {"device name", {ZipFile("baobeishuju/CON/a.txt", "x")}, Refusal::BadName},
      {"device name with extension",
       {ZipFile("baobeishuju/com1.txt/a.txt", "x")},
       Refusal::BadName},
      {"trailing dot", {ZipFile("baobeishuju/p./a.txt", "x")}, Refusal::BadName},
      {"trailing space", {ZipFile("baobeishuju/p /a.txt", "x")}, Refusal::BadName},
      {"hidden product", {ZipFile("baobeishuju/.p/a.txt", "x")}, Refusal::BadName},
      {"colon", {ZipFile("baobeishuju/p/a:b.txt", "x")}, Refusal::BadName},
      {"the lock", {ZipFile("baobeishuju/p/veltrano.lock", "x")}, Refusal::BadName},
      {"an append's temporary",
       {ZipFile("baobeishuju/p/a.txt.veltrano-Q3x9Zb", "x")},
       Refusal::BadName},
      {"invalid code page 936", {badCp936}, Refusal::BadName},
      {"outside the store", {ZipFile("elsewhere/p/a.txt", "x")}, Refusal::NotInStore},
      {"beside the products", {ZipFile("baobeishuju/a.txt", "x")}, Refusal::NotInStore},
      {"deeper", {ZipFile("baobeishuju/p/inner/a.txt", "x")}, Refusal::NotAFile},
      {"link", {link}, Refusal::NotAFile},
      {"device", {device}, Refusal::NotAFile},
      {"FIFO", {fifo}, Refusal::NotAFile},
      {"linked product", {linkedProduct}, Refusal::NotAFile},
      {"a product in another case", {ZipFile("baobeishuju/Good/a.txt", "x")}, Refusal::NameTaken},
      {"a file in another case",
       {ZipFile("baobeishuju/p/a.txt", "x"), ZipFile("baobeishuju/p/A.TXT", "y")},
       Refusal::NameTaken},
      {"twice",
       {ZipFile("baobeishuju/p/a.txt", "x"), ZipFile("baobeishuju/p/a.txt", "y")},
       Refusal::NameTaken},
      {"encrypted", {encrypted}, Refusal::Encrypted},
      {"larger than a record may be", {huge}, Refusal::TooLarge},
      {"a bomb", {bomb}, Refusal::Damaged},
      {"short of its size", {shortOfItsSize}, Refusal::Damaged},
  };
  const std::string good = Entry(1, "good");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptying the storage folder keeps one case's products out of the next.
    fs::remove_all(StoragePath());
    fs::create_directory(StoragePath());
    std::vector<ZipBytesEntry> entries = {ZipFile("baobeishuju/good/" + Utf8(u8"标题.txt"), good)};
    entries.insert(entries.end(), c.entries.begin(), c.entries.end());
    WriteDisk(runFolder_.path() / "backup.zip", ZipBytes(entries));
    // The snapshot includes backup.zip, so the expected tree starts as exactly what the restore
    // found.
    std::map<std::string, std::string> expected = TreeSnapshot(runFolder_.path());

    const RestoreOutcome outcome =
        RestoreStore(store(), runFolder_.text() + Ascii("/backup.zip"), progress_);

    ASSERT_EQ(outcome.refused.size(), 1u);
    EXPECT_EQ(outcome.refused[0].why, c.why);
    // The good product gains its record, a log holding only the restore line, and an empty
    // veltrano.lock.
    expected[SnapshotName(u8"baobeishuju/good")] = "folder";
    expected[SnapshotName(u8"baobeishuju/good/标题.txt")] = "file " + good;
    expected[SnapshotName(u8"baobeishuju/good/操作日志.txt")] = "file " + kRestoredLine;
    expected[SnapshotName(u8"baobeishuju/good/veltrano.lock")] = "file ";
    // What the sound entries beside the hostile one bring.
    for (const char8_t* product : {u8"p", u8"q"}) {
      // In "a file in another case" and "twice", the first a.txt is sound, so p exists afterwards;
      // its names are required but their contents are taken as found.
      if (fs::exists(StoragePath() / product)) {
        for (const auto& entry : fs::recursive_directory_iterator(StoragePath() / product)) {
          // Relative to the run folder, as TreeSnapshot names entries; try_emplace leaves any
          // entry already expected in place.
          const std::u8string name = entry.path().lexically_relative(runFolder_.path()).u8string();
          expected.try_emplace(std::string(name.begin(), name.end()), "");
        }
        expected[SnapshotName(u8"baobeishuju/" + std::u8string(product))] = "folder";
      }
    }
    auto after = TreeSnapshot(runFolder_.path());
    for (auto& [name, entry] : expected) {
      // Placeholders take the snapshot's value, so only a missing or unexpected name makes the
      // comparison fail.
      if (entry.empty()) entry = after[name];
    }
    EXPECT_EQ(after, expected);
    for (const auto& [name, entry] : after) {
      EXPECT_EQ(name.find("evil"), std::string::npos) << name;
      if (name != "backup.zip") {
        EXPECT_EQ(entry.find("/etc/passwd"), std::string::npos) << name;
      }
    }
  }
}

#ifndef _WIN32
// An entry is held as its bytes come, never at the size its zip claims: a zip whose
// entries claim nearly a record's limit each and hold a few bytes is restored in a
// child whose address space has room for none of those claims.
TEST_F(RestoreTest, EntriesClaimingMoreThanTheyHoldCostNoMemory) {
  // Under the address sanitizer, the child's memory limit does not work, so the test is skipped.
  if (testing::kAddressSanitizer) {
    GTEST_SKIP() << "a memory limit does not work with the address sanitizer";
  }
  // Each liar claims kViewLimit - 1 bytes: under the limit, so the claim alone does not refuse it.
  // Three such claims would still not fit in the child's 160 MiB if the restore reserved memory by
  // claim.
  std::vector<ZipBytesEntry> entries = {ZipFile("baobeishuju/good/a.txt", "good")};
  for (const char* name : {"baobeishuju/p/1.txt", "baobeishuju/p/2.txt", "baobeishuju/p/3.txt"}) {
    ZipBytesEntry liar = ZipFile(name, "small");
    liar.claimedSize = static_cast<std::uint32_t>(kViewLimit - 1);
    entries.push_back(liar);
  }
  WriteDisk(runFolder_.path() / "backup.zip", ZipBytes(entries));

  // The lambda runs in a child process; its bool comes back as answer, and 160 MiB bounds the
  // child's memory.
  const testing::ChildEnd end = testing::RunInChild(
      [&] {
        const RestoreOutcome outcome =
            RestoreStore(store(), runFolder_.text() + Ascii("/backup.zip"), progress_);
        // All three liars must be refused while the restore as a whole still reports Restored.
        return outcome.status == RestoreStatus::Restored && outcome.refused.size() == 3;
      },
      160 * 1024 * 1024);  // the restore's threads' stacks, not one claim
  // The answer means anything only if the child exited rather than being stopped.
  ASSERT_TRUE(end.exited);
  EXPECT_TRUE(end.answer);
  // The good file is read in the parent, so it shows that the child's restore reached the disk.
  EXPECT_EQ(ReadDisk(ProductPath(u8"good") / "a.txt"), "good");
}
#endif

// libzip lists no entry of a zip whose directory is cut off or names an entry in invalid
// UTF-8 under the UTF-8 flag.
TEST_F(RestoreTest, AZipCutShortOrNoZipAtAllRestoresNothing) {
  // Half a zip cuts off its central directory.
  const std::string zip = ZipBytes({ZipFile("baobeishuju/p/a.txt", Entry(1, "x"))});
  // The \xFF name under the UTF-8 flag makes libzip list nothing, so even the sound a.txt beside
  // it is not restored.
  const std::string invalidUtf8 = ZipBytes(
      {ZipFile("baobeishuju/p/a.txt", Entry(1, "x")), ZipFile("baobeishuju/p/\xFF.txt", "x")});
  for (const std::string& bytes :
       {zip.substr(0, zip.size() / 2), invalidUtf8, std::string("not a zip"), std::string()}) {
    // Each of the four inputs replaces the zip; for each, the run folder must be byte for byte as
    // before.
    WriteDisk(runFolder_.path() / "backup.zip", bytes);
    const auto before = TreeSnapshot(runFolder_.path());
    const RestoreOutcome outcome =
        RestoreStore(store(), runFolder_.text() + Ascii("/backup.zip"), progress_);
    EXPECT_EQ(outcome.status, RestoreStatus::CannotOpen);
    EXPECT_EQ(TreeSnapshot(runFolder_.path()), before);
  }
  // A zip that does not exist gives the same status as one that cannot be read.
  EXPECT_EQ(RestoreStore(store(), runFolder_.text() + Ascii("/missing.zip"), progress_).status,
            RestoreStatus::CannotOpen);
}

// The callback refuses once three entries are done, which happens inside product b. Product a was
// read whole and is kept, b is left out entirely, and c is never reached, so only a's two files
// are reported.
TEST_F(RestoreTest, ACancelKeepsTheProductsReadWholeBeforeItAndLeavesTheOneItStopsIn) {
  progress_.stopAt = 3;
  const RestoreOutcome outcome = Restore({
      ZipFile("baobeishuju/a/x.txt", "a"),
      ZipFile("baobeishuju/a/y.txt", "a"),
      ZipFile("baobeishuju/b/x.txt", "b"),
      ZipFile("baobeishuju/b/y.txt", "b"),
      ZipFile("baobeishuju/c/x.txt", "c"),
  });
  EXPECT_EQ(outcome.status, RestoreStatus::Cancelled);
  EXPECT_EQ(ReadDisk(ProductPath(u8"a") / "y.txt"), "a");
  EXPECT_FALSE(fs::exists(ProductPath(u8"b")));
  EXPECT_FALSE(fs::exists(ProductPath(u8"c")));
  EXPECT_EQ(outcome.files.size(), 2u);
}

}  // namespace
}  // namespace veltrano
