// store_list_bench FOLDER: the product folders in FOLDER, one a line, as the product
// combo box is filled.

#include <cstdio>

#include "platform/native_file_system.h"
#include "platform/stored_text.h"
#include "store/product_folders.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: store_list_bench FOLDER\n", stderr);
    return 2;
  }
  veltrano::platform::NativeFileSystem files;
  const std::vector<veltrano::Text> names =
      veltrano::ListSubfolders(files, veltrano::platform::StoredFromUtf8(argv[1]), [] {});
  for (const veltrano::Text& name : names) {
    std::fwrite(name.raw().data(), 1, name.size(), stdout);
    std::fputc('\n', stdout);
  }
  return 0;
}
