// backup_bench backup STORE ZIP: backs up the products in the folder STORE into ZIP.
// backup_bench restore STORE ZIP: restores ZIP into the folder STORE.
// Each prints the outcome and the peak memory; backup_bench --idle: the peak memory of
// the same program doing nothing.

#include <cstdio>
#include <string>
#include <string_view>

#include "bench/peak_memory.h"
#include "platform/clock.h"
#include "platform/native_file_system.h"
#include "platform/stored_text.h"
#include "store/backup.h"
#include "store/restore.h"

namespace {

class GoOn final : public veltrano::BackupProgress, public veltrano::RestoreProgress {
 public:
  bool Reading(veltrano::TextView, std::size_t, std::size_t, std::uint64_t) override {
    return true;
  }
  bool Restoring(veltrano::TextView, std::size_t, std::size_t) override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace veltrano;
  if (argc == 2 && std::string_view(argv[1]) == "--idle") {
    std::printf("peak %ld kB\n", PeakKilobytes());
    return 0;
  }
  const std::string_view operation = argc == 4 ? argv[1] : "";
  if (operation != "backup" && operation != "restore") {
    std::fputs("usage: backup_bench backup|restore STORE ZIP | backup_bench --idle\n", stderr);
    return 2;
  }
  platform::NativeFileSystem files;
  platform::SystemClock clock;
  const Store store{files, clock, platform::StoredFromUtf8(argv[2]) + platform::kPathSeparator};
  const Text zip = platform::StoredFromUtf8(argv[3]);
  GoOn progress;
  const std::u8string summary = operation == "backup"
                                    ? BackupSummary(BackUpStore(store, zip, progress))
                                    : RestoreSummary(RestoreStore(store, zip, progress));
  std::printf("%.*s\npeak %ld kB\n", static_cast<int>(summary.size()),
              reinterpret_cast<const char*>(summary.data()), PeakKilobytes());
  return 0;
}
