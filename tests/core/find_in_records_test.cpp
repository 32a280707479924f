// Finding a text in every product's records, against a small store in code page 936.
// What only Linux can put in a store (FIFOs, names in code page 936 bytes) is a case of
// its own, and so are links, which wine 8.0 makes none of.

#include "store/find_in_records.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/stored_text.h"
#include "store/record_scan.h"
#ifndef _WIN32
#include "support/child_process.h"
#endif
#include "support/disk.h"
#include "support/links.h"
#include "support/store_fixture.h"

namespace veltrano {
namespace {

namespace fs = std::filesystem;
using platform::Cp936;
using platform::Utf8FromStored;
using testing::Native;
using testing::WriteDisk;

// Code page 936 bytes of a source literal.
std::string Gbk(std::u8string_view text) {
  return Cp936(text).raw();
}

std::string Entry(std::u8string_view stamp, std::u8string_view body) {
  return "\r\n\r\n" + Gbk(stamp) + std::string(51, '-') + "\r\n" + Gbk(body);
}

std::string LogLine(std::u8string_view stamp, std::u8string_view message) {
  return "\r\n" + Gbk(stamp) + std::string(10, ' ') + Gbk(message);
}

constexpr std::u8string_view kStamp1 = u8"2024年1月5日9时3分7秒";
constexpr std::u8string_view kStamp2 = u8"2024年2月1日";  // midnight: the date alone
constexpr std::u8string_view kStamp3 = u8"2023年12月31日14时0分30秒";

// A row as the window shows it, in UTF-8: product, kind, stamp, line with the hit in [].
std::string Row(const FoundHit& hit) {
  const std::string_view line = hit.line.raw();
  const std::string marked = std::string(line.substr(0, hit.hitInLine)) + "[" +
                             std::string(line.substr(hit.hitInLine, hit.length)) + "]" +
                             std::string(line.substr(hit.hitInLine + hit.length));
  return Utf8FromStored(hit.productId) + "|" + std::to_string(static_cast<int>(hit.kind)) + "|" +
         Utf8FromStored(hit.stamp) + "|" + Utf8FromStored(Text::Raw(marked));
}

std::vector<RecordKind> kRecords() {
  return {RecordKind::Titles, RecordKind::ConvertedKeywords, RecordKind::PlanMemo};
}

struct FindCase {
  const char8_t* what;
  Case rule;
  std::vector<RecordKind> kinds;
  std::vector<std::string> rows;  // sorted

  friend void PrintTo(const FindCase& c, std::ostream* out) {
    *out << reinterpret_cast<const char*>(c.what);
  }
};

class FindInRecordsTest : public testing::StoreFixture<>,
                          public ::testing::WithParamInterface<FindCase> {
 protected:
  void SetUp() override {
    const fs::path first = ProductPath(u8"1001");
    fs::create_directory(first);
    fs::create_directory(ProductPath(u8"2002"));
    WriteDisk(first / Native(u8"标题.txt"),
              Gbk(u8"连衣裙在第一行") + Entry(kStamp1, u8"的上衣 Dress\r\n纳凉 dress") +
                  Entry(kStamp2, u8"ＤＲＥＳＳ 全角\r\nｄｒｅｓｓ 小写"));
    WriteDisk(first / Native(u8"转化关键词.txt"), Entry(kStamp1, u8"dress 关键词"));
    WriteDisk(first / Native(u8"推广计划备忘.txt"), Entry(kStamp3, u8"dressing 纳"));
    WriteDisk(first / Native(u8"操作日志.txt"),
              LogLine(kStamp1, u8"关键词组合记录已添加") + LogLine(kStamp2, u8"纳入 dress 计划"));

    WriteDisk(ProductPath(u8"2002") / Native(u8"转化关键词.txt"), Entry(kStamp1, u8"纳 inside"));
  }

  std::vector<std::string> Rows(const FindRequest& request, FindTally* tally = nullptr) {
    std::vector<std::string> rows;
    const FindTally found =
        FindInRecords(store(), request, {[&rows](FoundHit hit) { rows.push_back(Row(hit)); }, {}});
    if (tally) *tally = found;
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  std::vector<std::string> RowsOf(std::u8string_view what) {
    return Rows({Cp936(what), Case::Ignored, kRecords()});
  }
};

// What 纳 finds in the fixture's store: C4 C9, which a byte search finds inside 的上
// (B5 C4 C9 CF) too.
std::vector<std::string> RowsOfNa() {
  return {"1001|0|2024年1月5日9时3分7秒|[纳]凉 dress",
          "1001|2|2023年12月31日14时0分30秒|dressing [纳]",
          "2002|1|2024年1月5日9时3分7秒|[纳] inside"};
}

TEST_P(FindInRecordsTest, FindsWholeCharactersInEveryProductsRecords) {
  const FindCase& c = GetParam();
  EXPECT_EQ(Rows({Cp936(c.what), c.rule, c.kinds}), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindInRecordsTest,
    ::testing::Values(FindCase{u8"纳", Case::Ignored, kRecords(), RowsOfNa()},
                      // Latin letters in either case, but a full-width letter is no ASCII one.
                      FindCase{u8"dress",
                               Case::Ignored,
                               kRecords(),
                               {"1001|0|2024年1月5日9时3分7秒|的上衣 [Dress]",
                                "1001|0|2024年1月5日9时3分7秒|纳凉 [dress]",
                                "1001|1|2024年1月5日9时3分7秒|[dress] 关键词",
                                "1001|2|2023年12月31日14时0分30秒|[dress]ing 纳"}},
                      FindCase{u8"Dress",
                               Case::Significant,
                               kRecords(),
                               {"1001|0|2024年1月5日9时3分7秒|的上衣 [Dress]"}},
                      FindCase{u8"DRESS", Case::Significant, kRecords(), {}},
                      FindCase{u8"ｄｒｅｓｓ",
                               Case::Ignored,
                               kRecords(),
                               {"1001|0|2024年2月1日|[ＤＲＥＳＳ] 全角",
                                "1001|0|2024年2月1日|[ｄｒｅｓｓ] 小写"}},
                      FindCase{u8"ｄｒｅｓｓ",
                               Case::Significant,
                               kRecords(),
                               {"1001|0|2024年2月1日|[ｄｒｅｓｓ] 小写"}},
                      // Before the first stamp the stamp is empty.
                      FindCase{u8"连衣裙", Case::Ignored, kRecords(), {"1001|0||[连衣裙]在第一行"}},
                      // A log line is stamped itself.
                      FindCase{u8"纳",
                               Case::Ignored,
                               {RecordKind::OperationLog},
                               {"1001|3|2024年2月1日|2024年2月1日          [纳]入 dress 计划"}},
                      // Nothing across a line end, and nothing for nothing.
                      FindCase{u8"Dress\r\n纳", Case::Ignored, kRecords(), {}},
                      FindCase{u8"", Case::Ignored, kRecords(), {}}));

TEST_F(FindInRecordsTest, CountsEveryHitAndListsAsManyAsAsked) {
  FindTally tally;
  const std::vector<std::string> rows =
      Rows({Cp936(u8"dress"), Case::Ignored, kRecords(), 2}, &tally);
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(tally.hits, 4u);
  EXPECT_EQ(tally.products, 1u);
  EXPECT_EQ(tally.productsSearched, 2u);
  EXPECT_EQ(tally.productsTotal, 2u);
}

// What 纳 finds besides in an odd store.
std::vector<std::string> WithBaseRows(std::vector<std::string> more) {
  for (std::string& row : RowsOfNa()) more.push_back(std::move(row));
  std::sort(more.begin(), more.end());
  return more;
}

TEST_F(FindInRecordsTest, FollowsLinksOnlyWithinTheProductFolder) {
  const fs::path product = ProductPath(u8"2002");
  const testing::TempFolder outside;
  WriteDisk(outside.path() / "precious.txt", Entry(kStamp1, u8"纳 outside"));
  WriteDisk(product / "notes.txt", Entry(kStamp3, u8"纳 notes"));
  if (!testing::MakeFileLink(outside.path() / "precious.txt",
                             product / Native(u8"推广计划备忘.txt")) ||
      !testing::MakeFileLink("notes.txt", product / Native(u8"标题.txt"))) {
    GTEST_SKIP() << "this system makes no symbolic links to files (Windows without developer "
                    "mode; wine 8.0 makes none)";
  }
  EXPECT_EQ(RowsOf(u8"纳"), WithBaseRows({"2002|0|2023年12月31日14时0分30秒|[纳] notes"}));
}

// Linux by nature: FIFOs, and names in code page 936 bytes.
#ifndef _WIN32
TEST_F(FindInRecordsTest, AFifoOfARecordsNameIsPassedOverWithoutWaiting) {
  ASSERT_EQ(::mkfifo((ProductPath(u8"2002") / Native(u8"标题.txt")).c_str(), 0666), 0);
  ::alarm(60);  // a blocked FIFO would otherwise hang the test run
  EXPECT_EQ(RowsOf(u8"纳"), WithBaseRows({}));
  ::alarm(0);
}

TEST_F(FindInRecordsTest, AProductBroughtOverFromWindowsIsSearchedUnderItsByteNames) {
  const fs::path product = StoragePath() / Gbk(u8"宝贝");
  fs::create_directory(product);
  WriteDisk(product / Gbk(u8"标题.txt"), Entry(kStamp3, u8"纳税 Windows 记录"));
  EXPECT_EQ(RowsOf(u8"纳"), WithBaseRows({"宝贝|0|2023年12月31日14时0分30秒|[纳]税 Windows 记录"}));
}
#endif

TEST_F(FindInRecordsTest, StopsWhenAsked) {
  std::stop_source stop;
  std::vector<FindTally> tallies;
  const FindTally last =
      FindInRecords(store(), {Cp936(u8"纳"), Case::Ignored, kRecords()},
                    {[&stop](FoundHit) { stop.request_stop(); },
                     [&tallies](const FindTally& tally) { tallies.push_back(tally); }},
                    stop.get_token());
  EXPECT_EQ(last.hits, 1u) << "nothing after the first hit";
  for (const FindTally& tally : tallies)
    EXPECT_EQ(tally.productsSearched, 0u) << "not even its product counts as searched";
}

// A record in pieces of code page 936 notes, generated as it is read.
class GeneratedRecord final : public platform::FileStream {
 public:
  GeneratedRecord(std::string block, std::uint64_t size) : block_(std::move(block)), size_(size) {}

  std::size_t largestRead() const { return largestRead_; }

  std::optional<std::size_t> Read(std::span<char> into) override {
    largestRead_ = std::max(largestRead_, into.size());
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), size_ - at_));
    for (std::size_t filled = 0; filled < count;) {
      const std::size_t inBlock = (at_ + filled) % block_.size();
      const std::size_t piece = std::min(count - filled, block_.size() - inBlock);
      std::memcpy(into.data() + filled, block_.data() + inBlock, piece);
      filled += piece;
    }
    at_ += count;
    return count;
  }

 private:
  std::string block_;
  std::uint64_t size_;
  std::uint64_t at_ = 0;
  std::size_t largestRead_ = 0;
};

struct LargeRecord {
  const char* what;
  std::string block;  // repeated; its length does not divide the pieces that are read
  std::size_t hitAt;  // where the hit stands in each block
  bool lineCut;       // one line without end: what is shown of it is cut

  friend void PrintTo(const LargeRecord& c, std::ostream* out) {
    *out << (c.lineCut ? "one line" : "lines");
  }
};

class LargeRecordTest : public ::testing::TestWithParam<LargeRecord> {};

// Past the view bound of 256 MB. On Linux in a child process whose memory is limited to
// 64 MB more than it holds already (but under the address sanitizer, whose shadow
// memory a limit would not leave room for); Windows limits no process so, and there
// the scan runs here, its pieces bounded.
TEST_P(LargeRecordTest, IsSearchedAsAStreamInBoundedMemory) {
  const LargeRecord& c = GetParam();
  constexpr std::uint64_t kSize = 257ull * 1024 * 1024;
  const std::uint64_t blocks = kSize / c.block.size();
  const auto scan = [&] {
    GeneratedRecord record(c.block, blocks * c.block.size());
    const TextFinder finder(Cp936(reinterpret_cast<const char8_t*>(c.what)), Case::Ignored);
    int wrong = 0;
    std::uint64_t listed = 0;
    // The first thousand listed, the rest only counted.
    HitCounter counter{
        0,
        1000,
        [&](const HitInRecord& hit) {
          wrong |= hit.offset != listed * c.block.size() + c.hitAt ? 1 : 0;
          wrong |= hit.lineCutBefore != c.lineCut ? 2 : 0;
          wrong |= hit.line.Slice(hit.hitInLine, finder.size()) !=
                           TextView::Raw(std::string_view(c.block).substr(c.hitAt, finder.size()))
                       ? 4
                       : 0;
          ++listed;
        },
        {}};
    RecordScanner(finder).Scan(record, RecordKind::Titles, counter, {});
    wrong |= counter.hits != blocks ? 8 : 0;
    wrong |= record.largestRead() > 1024 * 1024 ? 16 : 0;
    return wrong;
  };
  constexpr char kWhat[] = "1: offset, 2: line cut, 4: hit shown, 8: count, 16: read piece";
#ifdef _WIN32
  EXPECT_EQ(scan(), 0) << kWhat;
#else
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!testing::kAddressSanitizer && !testing::LimitAddressSpace(64 * 1024 * 1024)) ::_exit(99);
    ::_exit(scan());
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << kWhat << ", 99: no limit";
#endif
}

std::string Repeated(std::u8string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += Gbk(text);
  return repeated;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LargeRecordTest,
    ::testing::Values(
        // Lines of notes, the straddling 的上 between the hits.
        LargeRecord{"\xE7\xBA\xB3", Gbk(u8"的上纳凉 a\r\n") + Repeated(u8"的上衣\r\n", 37), 4,
                    false},
        // One line of 300 MB: cut wherever a piece ends, never inside a character.
        LargeRecord{"\xE7\xBA\xB3", Repeated(u8"的上", 1001) + Gbk(u8"纳a"), 4004, true}));

}  // namespace
}  // namespace veltrano
