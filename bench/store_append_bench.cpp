// store_append_bench STORE_ROOT PRODUCT_ID: appends one note to the product's titles
// record file, as the window's "add" button does.

#include <cstdio>

#include "platform/clock.h"
#include "platform/native_file_system.h"
#include "platform/stored_text.h"
#include "store/record_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: store_append_bench STORE_ROOT PRODUCT_ID\n", stderr);
    return 2;
  }
  namespace platform = veltrano::platform;
  platform::NativeFileSystem files;
  const platform::SystemClock clock;
  const veltrano::Store store{files, clock,
                              platform::StoredFromUtf8(argv[1]) + platform::kPathSeparator};
  const veltrano::Message message = veltrano::AppendRecord(
      store, platform::StoredFromUtf8(argv[2]), platform::Cp936(u8"夏季新款 纯棉短袖T恤 男士宽松"),
      veltrano::RecordKind::Titles);
  return message == veltrano::Message::Added ? 0 : 1;
}
