// find_bench STORE TEXT: every hit of TEXT (UTF-8 on the command line) in the records of
// the products in the folder STORE, case ignored, counted as the find window counts
// them; prints the count, when the first hit came, and the peak memory.
// find_bench --idle: the peak memory of the same program doing nothing.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "platform/native_file_system.h"
#include "platform/stored_text.h"
#include "store/find_in_records.h"

namespace {

// The peak of the resident memory, in kilobytes.
long PeakKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace veltrano;
  if (argc == 2 && std::string(argv[1]) == "--idle") {
    std::printf("peak %ld kB\n", PeakKilobytes());
    return 0;
  }
  if (argc != 3) {
    std::fputs("usage: find_bench STORE TEXT | find_bench --idle\n", stderr);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  double firstHit = -1;
  platform::NativeFileSystem files;
  platform::SystemClock clock;
  const Store store{files, clock, platform::StoredFromUtf8(argv[1]) + platform::kPathSeparator};
  const FindRequest request{platform::StoredFromUtf8(argv[2]), Case::Ignored,
                            {RecordKind::Titles, RecordKind::ConvertedKeywords, RecordKind::PlanMemo}};
  const FindTally tally = FindInRecords(store, request, {[&](FoundHit) {
                                          if (firstHit < 0) {
                                            firstHit = std::chrono::duration<double>(
                                                           std::chrono::steady_clock::now() - start)
                                                           .count();
                                          }
                                        },
                                                         {}});
  std::printf("%llu hits in %zu products; first after %.4f s; peak %ld kB\n",
              static_cast<unsigned long long>(tally.hits), tally.products, firstHit,
              PeakKilobytes());
  return 0;
}
