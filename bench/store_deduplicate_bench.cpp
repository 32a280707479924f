// store_deduplicate_bench FILE: the file's lines without repeats on standard output, as
// the window's "remove duplicates" leaves them in its edit box.

#include <cstdint>
#include <cstdio>

#include "platform/native_file_system.h"
#include "platform/stored_text.h"
#include "store/deduplicate.h"
#include "store/whole_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: store_deduplicate_bench FILE\n", stderr);
    return 2;
  }
  veltrano::platform::NativeFileSystem files;
  veltrano::platform::FileContent content =
      veltrano::ReadWholeFile(files, veltrano::platform::StoredFromUtf8(argv[1]), SIZE_MAX);
  if (content.status != veltrano::platform::ReadStatus::Read) return 1;
  const veltrano::Text text = veltrano::Text::Raw(std::move(content.bytes.raw()));
  const veltrano::EditBoxOutcome outcome = veltrano::DeduplicateLines(text);
  const std::string& result = outcome.editText->raw();
  return std::fwrite(result.data(), 1, result.size(), stdout) == result.size() ? 0 : 1;
}
