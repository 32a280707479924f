/*
 * Tests record files: DateTimeText formatting, AppendRecord writing an entry into a product's
 * record file and then a line into its operation log, and ViewRecordFile loading a record for the
 * edit box. It covers empty bodies, failed reads and writes, special files, oversized files and
 * appends from several processes at once. Expected files are compared byte for byte with strings
 * built from kJan5Stamp, kRule and the stored names, so each test spells out the exact entry
 * layout. FailingRecordFilesTest swaps in a file system whose reads of a chosen name fail.
 */
#include "store/record_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "store/date_time_text.h"
#include "store/product_admin.h"
#include "support/child_test.h"
#include "support/disk.h"
#include "support/failing_file_system.h"
#include "support/store_fixture.h"

namespace veltrano {
namespace {

using testing::kJan5;
using testing::kJan5Stamp;
using testing::Native;
using testing::ReadDisk;
using testing::WriteDisk;

// Fifty-one dashes follow the stamp in every entry's header. The concurrency test counts them to
// count entries.
const std::string kRule(51, '-');
const std::string kTitles = "\xB1\xEA\xCC\xE2.txt";  // 标题.txt
// Native turns this UTF-8 name into a disk path; kTitles instead holds the stored-encoding bytes
// given to failReadsOf.
constexpr std::u8string_view kLogName = u8"操作日志.txt";
// "关键词组合记录已添加"
const std::string kTitlesLogged =
    "\xB9\xD8\xBC\xFC\xB4\xCA\xD7\xE9\xBA\xCF\xBC\xC7\xC2\xBC\xD2\xD1\xCC\xED\xBC\xD3";

TEST(DateTimeText, DropsZeroPartsFromTheEnd) {
  struct Case {
    platform::LocalDateTime moment;
    const char* expected;
  };
  // Year, month and day are always written. Hour, minute and second follow, each number with a
  // two-byte suffix, and only trailing zero parts are dropped. So 9:00:00 ends at the hour and
  // midnight ends at the day, but 0:00:07 keeps its zero hour and minute because a later part is
  // nonzero.
  const Case cases[] = {
      {{2024, 1, 5, 9, 3, 7},
       "2024\xC4\xEA"
       "1\xD4\xC2"
       "5\xC8\xD5"
       "9\xCA\xB1"
       "3\xB7\xD6"
       "7\xC3\xEB"},
      {{2024, 1, 5, 9, 3, 0},
       "2024\xC4\xEA"
       "1\xD4\xC2"
       "5\xC8\xD5"
       "9\xCA\xB1"
       "3\xB7\xD6"},
      {{2024, 1, 5, 9, 0, 0},
       "2024\xC4\xEA"
       "1\xD4\xC2"
       "5\xC8\xD5"
       "9\xCA\xB1"},
      {{2024, 1, 5, 0, 0, 0},
       "2024\xC4\xEA"
       "1\xD4\xC2"
       "5\xC8\xD5"},
      {{2024, 1, 5, 0, 0, 7},
       "2024\xC4\xEA"
       "1\xD4\xC2"
       "5\xC8\xD5"
       "0\xCA\xB1"
       "0\xB7\xD6"
       "7\xC3\xEB"},
      {{2024, 12, 31, 14, 0, 30},
       "2024\xC4\xEA"
       "12\xD4\xC2"
       "31\xC8\xD5"
       "14\xCA\xB1"
       "0\xB7\xD6"
       "30\xC3\xEB"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateTimeText(c.moment).raw(), c.expected);
}

using RecordFilesTest = testing::StoreFixture<>;

// The first append writes two CRLFs, the stamp, the rule, a CRLF and the body, with no CRLF after
// the body.
TEST_F(RecordFilesTest, TheFirstAppendWritesSeparatorStampRuleAndBodyAndLogsIt) {
  std::filesystem::create_directory(ProductPath(u8"123456"));
  // The id, padded by a leading space and a trailing two-byte character, still reaches folder
  // 123456, so both are trimmed.
  EXPECT_EQ(AppendRecord(store(), TextView::Raw(" 123456\xA1\xA1"), TextView::Raw("abc"),
                         RecordKind::Titles),
            Message::Added);

  EXPECT_EQ(ReadDisk(ProductPath(u8"123456") / Native(u8"标题.txt")),
            "\r\n\r\n" + std::string(kJan5Stamp) + kRule + "\r\nabc");
  EXPECT_EQ(ReadDisk(ProductPath(u8"123456") / Native(kLogName)),
            "\r\n" + std::string(kJan5Stamp) + std::string(10, ' ') + kTitlesLogged);
}

TEST_F(RecordFilesTest, AppendsKeepEveryOldByteAndReadTheClockForEachLine) {
  std::filesystem::create_directory(ProductPath(u8"7"));
  // The old content holds a zero byte, so the new entry must be added after every old byte, not
  // after text read up to the zero.
  const std::string old("old\0after zero", 14);
  WriteDisk(ProductPath(u8"7") / Native(u8"推广计划备忘.txt"), old);
  // The fake clock gives two moments. The record's stamp takes the first, written as date only
  // since it is midnight. The log line takes the second, one second later.
  clock_ = testing::FakeClock({{2024, 1, 5, 0, 0, 0}, {2024, 1, 5, 0, 0, 1}});

  EXPECT_EQ(
      AppendRecord(store(), TextView::Raw("7"), TextView::Raw("line\r\n"), RecordKind::PlanMemo),
      Message::Added);
  const std::string midnight =
      "2024\xC4\xEA"
      "1\xD4\xC2"
      "5\xC8\xD5";
  EXPECT_EQ(ReadDisk(ProductPath(u8"7") / Native(u8"推广计划备忘.txt")),
            old + "\r\n\r\n" + midnight + kRule + "\r\nline\r\n");
  // "转化计划备忘添加成功", a second later than the record's stamp.
  EXPECT_EQ(ReadDisk(ProductPath(u8"7") / Native(kLogName)),
            "\r\n" + midnight +
                "0\xCA\xB1"
                "0\xB7\xD6"
                "1\xC3\xEB" +
                std::string(10, ' ') +
                "\xD7\xAA\xBB\xAF\xBC\xC6\xBB\xAE\xB1\xB8\xCD\xFC\xCC\xED\xBC\xD3\xB3\xC9\xB9\xA6");
}

// An empty body returns None and creates no file, but a body of spaces and a line break is stored
// as typed.
TEST_F(RecordFilesTest, AnEmptyBodyDoesNothingButSpacesAreABody) {
  std::filesystem::create_directory(ProductPath(u8"1"));
  EXPECT_EQ(AppendRecord(store(), TextView::Raw("1"), TextView::Raw(""), RecordKind::Titles),
            Message::None);
  EXPECT_TRUE(std::filesystem::is_empty(ProductPath(u8"1")));
  EXPECT_EQ(AppendRecord(store(), TextView::Raw("1"), TextView::Raw("  \r\n"),
                         RecordKind::ConvertedKeywords),
            Message::Added);
  EXPECT_EQ(ReadDisk(ProductPath(u8"1") / Native(u8"转化关键词.txt")),
            "\r\n\r\n" + std::string(kJan5Stamp) + kRule + "\r\n  \r\n");
}

// Appending to a missing product reports AddFailed and creates no folder on the way.
TEST_F(RecordFilesTest, AWriteThatFailsIsReportedAndLogsNothing) {
  // The product folder was deleted meanwhile.
  EXPECT_EQ(AppendRecord(store(), TextView::Raw("gone"), TextView::Raw("abc"), RecordKind::Titles),
            Message::AddFailed);
  EXPECT_FALSE(std::filesystem::exists(ProductPath(u8"gone")));

  // The record file is read-only.
  std::filesystem::create_directory(ProductPath(u8"2"));
  const std::filesystem::path titles = ProductPath(u8"2") / Native(u8"标题.txt");
  WriteDisk(titles, "keep");
  // With the record read-only, the write fails, the old content stays, and no log line is written
  // for the failed record.
  std::filesystem::permissions(titles, std::filesystem::perms::owner_read);
  EXPECT_EQ(AppendRecord(store(), TextView::Raw("2"), TextView::Raw("abc"), RecordKind::Titles),
            Message::AddFailed);
  EXPECT_EQ(ReadDisk(titles), "keep");
  EXPECT_FALSE(std::filesystem::exists(ProductPath(u8"2") / Native(kLogName)));
}

using FailingRecordFilesTest = testing::StoreFixture<testing::FailingFileSystem>;

TEST_F(FailingRecordFilesTest, ARecordFileThatCannotBeReadIsNotReplaced) {
  std::filesystem::create_directory(ProductPath(u8"3"));
  WriteDisk(ProductPath(u8"3") / Native(u8"标题.txt"), "years of notes");
  // If the old record cannot be read, AppendRecord must fail rather than write a file holding only
  // the new entry.
  files_.failReadsOf = kTitles;
  EXPECT_EQ(AppendRecord(store(), TextView::Raw("3"), TextView::Raw("abc"), RecordKind::Titles),
            Message::AddFailed);
  EXPECT_EQ(ReadDisk(ProductPath(u8"3") / Native(u8"标题.txt")), "years of notes");
  EXPECT_FALSE(std::filesystem::exists(ProductPath(u8"3") / Native(kLogName)));
}

TEST_F(FailingRecordFilesTest, ALogThatCannotBeReadKeepsItsLinesAndTheRecordStillCounts) {
  std::filesystem::create_directory(ProductPath(u8"4"));
  WriteDisk(ProductPath(u8"4") / Native(kLogName), "\r\nold line");
  // Failing reads of the log do not undo the record: the append still reports Added, and the old
  // log lines are kept as they were.
  files_.failReadsOf = "\xB2\xD9\xD7\xF7";  // 操作
  EXPECT_EQ(AppendRecord(store(), TextView::Raw("4"), TextView::Raw("abc"), RecordKind::Titles),
            Message::Added);
  EXPECT_EQ(ReadDisk(ProductPath(u8"4") / Native(kLogName)), "\r\nold line");
}

TEST_F(RecordFilesTest, ViewingLoadsTheTextUpToAZeroByte) {
  std::filesystem::create_directory(ProductPath(u8"5"));
  WriteDisk(ProductPath(u8"5") / Native(kLogName), std::string("\r\nline\0hidden", 13));
  // The trailing space in the id is trimmed, and the loaded text stops at the zero byte.
  const EditBoxOutcome log = ViewRecordFile(store(), TextView::Raw("5 "), RecordKind::OperationLog);
  EXPECT_EQ(log.editText->raw(), "\r\nline");
  EXPECT_EQ(log.message, Message::Loaded);

  // A record file that was never written loads as empty text with Loaded.
  const EditBoxOutcome never = ViewRecordFile(store(), TextView::Raw("5"), RecordKind::Titles);
  EXPECT_EQ(never.editText->raw(), "");
  EXPECT_EQ(never.message, Message::Loaded);
}

TEST_F(RecordFilesTest, ThreeAppendsSeparateTheirEntriesAsTyped) {
  std::filesystem::create_directory(ProductPath(u8"6"));
  for (const char* body : {"a\r\n", "b", "c"}) {
    ASSERT_EQ(AppendRecord(store(), TextView::Raw("6"), TextView::Raw(body), RecordKind::Titles),
              Message::Added);
  }
  const std::string header = std::string(kJan5Stamp) + kRule + "\r\n";
  // Every entry starts with two CRLFs. A body ending in CRLF is therefore followed by three before
  // the next header, and a body without one by two.
  EXPECT_EQ(ReadDisk(ProductPath(u8"6") / Native(u8"标题.txt")),
            "\r\n\r\n" + header + "a\r\n\r\n\r\n" + header + "b\r\n\r\n" + header + "c");
}

// Linux by nature, the next two: FIFOs, and a limit on the address space. Windows has
// neither; its special files (folders, reparse points) are refused as records by the
// native file system's tests.
#ifndef _WIN32
TEST_F(RecordFilesTest, SpecialFilesOfARecordsNameNeverBlock) {
  // FIFOs carry both the record's and the log's names. Opening one normally would wait for a
  // writer.
  std::filesystem::create_directory(ProductPath(u8"9"));
  for (const std::u8string_view name : {std::u8string_view(u8"标题.txt"), kLogName})
    ASSERT_EQ(::mkfifo((ProductPath(u8"9") / Native(name)).c_str(), 0666), 0);
  ::alarm(60);  // a blocked open would otherwise hang the test run
  const EditBoxOutcome viewed = ViewRecordFile(store(), TextView::Raw("9"), RecordKind::Titles);
  // Viewing treats the FIFO as empty text, loaded.
  EXPECT_EQ(viewed.editText, Text());
  EXPECT_EQ(viewed.message, Message::Loaded);
  EXPECT_EQ(ViewRecordFile(store(), TextView::Raw("9"), RecordKind::OperationLog).editText, Text());
  // Appending refuses the FIFO as a record file.
  EXPECT_EQ(AppendRecord(store(), TextView::Raw("9"), TextView::Raw("abc"), RecordKind::Titles),
            Message::AddFailed);
  // Creating the existing folder still succeeds, and the FIFO is left in place.
  const FolderChangeOutcome created = CreateProductFolder(store(), TextView::Raw("9"));
  EXPECT_TRUE(created.refillList);
  EXPECT_EQ(created.message, Message::None);
  ::alarm(0);
  EXPECT_TRUE(std::filesystem::is_fifo(ProductPath(u8"9") / Native(u8"标题.txt")));
}

// A memory limit cannot be set beside the address sanitizer's shadow memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// In a child process with a memory limit, so that this one survives whatever happens.
TEST_F(RecordFilesTest, LargeRecordsLoadOnceOrNotAtAllAndNeverEndTheProgram) {
  if (kAddressSanitizer) GTEST_SKIP() << "a memory limit does not work with the address sanitizer";
  constexpr std::size_t kMegabyte = 1024 * 1024;
  std::filesystem::create_directory(ProductPath(u8"10"));
  // Past the bound, and too large for the memory left: both without disk space.
  std::filesystem::path beyond = ProductPath(u8"10") / Native(u8"标题.txt");
  WriteDisk(beyond, "x");
  // resize_file makes the file one byte over 256 MB without writing data. Titles must then be
  // refused as too large to view.
  std::filesystem::resize_file(beyond, 256 * kMegabyte + 1);
  std::filesystem::path tooLarge = ProductPath(u8"10") / Native(u8"推广计划备忘.txt");
  WriteDisk(tooLarge, "x");
  // At 200 MB, the plan memo file is within the bound but larger than the child's memory allows.
  std::filesystem::resize_file(tooLarge, 200 * kMegabyte);
  WriteDisk(ProductPath(u8"10") / Native(u8"转化关键词.txt"), std::string(64 * kMegabyte, 'x'));

  // The views run in a forked child, so running out of memory there cannot end this test process.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Room for the 64 MB record once and a half, not twice.
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    const rlimit limit{pages * ::sysconf(_SC_PAGESIZE) + 96 * kMegabyte, RLIM_INFINITY};
    // Exit code 99 marks a limit that could not be set, so the parent sees a failure rather than a
    // pass.
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(99);
    // Each wrong case sets its own bit, matching the parent's message: 1, 2 and 4.
    int wrong = 0;
    const auto view = [&](RecordKind kind) { return ViewRecordFile(store(), Ascii("10"), kind); };
    if (const EditBoxOutcome outcome = view(RecordKind::Titles);
        outcome.editText || outcome.message != Message::TooLargeToView) {
      wrong |= 1;
    }
    // With 96 MB of room, the 64 MB record loads only if reading never holds it twice at once.
    if (const EditBoxOutcome outcome = view(RecordKind::ConvertedKeywords);
        !outcome.editText || outcome.editText->size() != 64 * kMegabyte ||
        outcome.message != Message::Loaded) {
      wrong |= 2;
    }
    // The 200 MB file must come back as TooLargeToView rather than aborting the child.
    if (const EditBoxOutcome outcome = view(RecordKind::PlanMemo);
        outcome.editText || outcome.message != Message::TooLargeToView) {
      wrong |= 4;
    }
    ::_exit(wrong);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A signal, such as an abort on a failed allocation, fails here before the exit code is checked.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: past the bound, 2: 64 MB, 4: no memory for it";
}

#endif

// Two copies of the program, or two computers sharing the store, appending to one
// product at once: each child appends its share, once all have started.
TEST_F(RecordFilesTest, AppendsFromSeveralProcessesAtOnceKeepEveryEntryAndLogLine) {
  constexpr int kProcesses = 4, kAppends = 100;
  // ChildTask returns a value only in a child process. Its text is the process number, a bar, and
  // the parent's run folder in UTF-8.
  if (const std::optional<std::string> task = testing::ChildTask()) {
    const std::size_t separator = task->find('|');
    const int process = std::stoi(task->substr(0, separator));
    const std::filesystem::path run(std::u8string(task->begin() + separator + 1, task->end()));
    // Children poll for the start file, so all four begin appending at about the same time.
    while (!std::filesystem::exists(run / "start"))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Each child builds its own Store over the parent's run folder, using its own file system and
    // clock.
    const Store own{files_, clock_,
                    platform::StoredFromUtf8(task->substr(separator + 1)) + Ascii("/baobeishuju/")};
    int added = 0;
    for (int append = 0; append < kAppends; ++append) {
      // Bodies are numbered across processes, from <0> to <399>, so every entry is unique.
      const std::string body = "<" + std::to_string(process * kAppends + append) + ">";
      added += AppendRecord(own, TextView::Raw("8"), TextView::Raw(body), RecordKind::Titles) ==
               Message::Added;
    }
    // A failed expectation in the child becomes a non-zero result from Wait in the parent.
    EXPECT_EQ(added, kAppends);
    return;
  }
  std::filesystem::create_directory(ProductPath(u8"8"));
  const testing::TempFolder scratch;
  const std::u8string run = runFolder_.path().u8string();
  std::vector<std::unique_ptr<testing::ChildTest>> children;
  for (int process = 0; process < kProcesses; ++process) {
    children.push_back(std::make_unique<testing::ChildTest>(
        std::to_string(process) + "|" + std::string(run.begin(), run.end()), scratch.path()));
    ASSERT_TRUE(children.back()->started());
  }
  // The start file is written only after every child has started.
  WriteDisk(runFolder_.path() / "start", "");
  for (const auto& child : children) EXPECT_EQ(child->Wait(), 0) << "every append said so";
  const std::string record = ReadDisk(ProductPath(u8"8") / Native(u8"标题.txt"));
  const std::string log = ReadDisk(ProductPath(u8"8") / Native(kLogName));
  // Searching again from at + 1 counts overlapping matches too.
  const auto count = [](const std::string& text, const std::string& part) {
    int found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++found;
    return found;
  };
  // One rule per entry header, so 400 rules means no entry was lost.
  EXPECT_EQ(count(record, kRule), kProcesses * kAppends);
  int keptOnce = 0;
  // Each body must appear exactly once: none missing, none written twice.
  for (int body = 0; body < kProcesses * kAppends; ++body)
    keptOnce += count(record, "<" + std::to_string(body) + ">") == 1;
  EXPECT_EQ(keptOnce, kProcesses * kAppends);
  // Every successful append left its own log line.
  EXPECT_EQ(count(log, kTitlesLogged), kProcesses * kAppends);
}

}  // namespace
}  // namespace veltrano
