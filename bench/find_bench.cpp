// find_bench STORE TEXT [--case]: every hit of TEXT (UTF-8 on the command line) in the
// records of the products in the folder STORE, counted as the find window counts them,
// case ignored unless --case is given; prints the count, when the first hit came, when
// the search was done, and the peak memory.
// find_bench --idle: the peak memory of the same program doing nothing.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "bench/peak_memory.h"
#include "platform/clock.h"
#include "platform/native_file_system.h"
#include "platform/stored_text.h"
#include "store/find_in_records.h"

int main(int argc, char** argv) {
  using namespace veltrano;
  if (argc == 2 && std::string_view(argv[1]) == "--idle") {
    std::printf("peak %ld kB\n", PeakKilobytes());
    return 0;
  }
  const bool caseSignificant = argc == 4 && std::string_view(argv[3]) == "--case";
  if (argc != 3 && !caseSignificant) {
    std::fputs("usage: find_bench STORE TEXT [--case] | find_bench --idle\n", stderr);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const auto seconds = [start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  double firstHit = -1;
  platform::NativeFileSystem files;
  platform::SystemClock clock;
  const Store store{files, clock, platform::StoredFromUtf8(argv[1]) + platform::kPathSeparator};
  const FindRequest request{
      platform::StoredFromUtf8(argv[2]),
      caseSignificant ? Case::Significant : Case::Ignored,
      {RecordKind::Titles, RecordKind::ConvertedKeywords, RecordKind::PlanMemo}};
  const FindSink sink{[&](FoundHit) {
                        if (firstHit < 0) firstHit = seconds();
                      },
                      {}};
  const FindTally tally = FindInRecords(store, request, sink);
  const double done = seconds();
  std::printf("%llu hits in %zu products; first after %.4f s; done after %.4f s; peak %ld kB\n",
              static_cast<unsigned long long>(tally.hits), tally.products, firstHit, done,
              PeakKilobytes());
  return 0;
}
