#include "platform/zip_library.h"

#include <optional>

#include "platform/loaded_library.h"

namespace veltrano::platform {
namespace {

std::optional<ZipLibrary> Load() {
  const std::optional<LoadedLibrary> library = LoadedLibrary::Open("libzip.dll", "libzip.so.4");
  if (!library) return std::nullopt;
  ZipLibrary zip{};
  const bool bound =
      library->Bind("zip_close", zip.close) && library->Bind("zip_dir_add", zip.dir_add) &&
      library->Bind("zip_discard", zip.discard) &&
      library->Bind("zip_error_fini", zip.error_fini) &&
      library->Bind("zip_error_init", zip.error_init) &&
      library->Bind("zip_error_set", zip.error_set) &&
      library->Bind("zip_error_to_data", zip.error_to_data) &&
      library->Bind("zip_fclose", zip.fclose) && library->Bind("zip_file_add", zip.file_add) &&
      library->Bind("zip_file_get_external_attributes", zip.file_get_external_attributes) &&
      library->Bind("zip_fopen_index", zip.fopen_index) && library->Bind("zip_fread", zip.fread) &&
      library->Bind("zip_get_name", zip.get_name) &&
      library->Bind("zip_get_num_entries", zip.get_num_entries) &&
      library->Bind("zip_open_from_source", zip.open_from_source) &&
      library->Bind("zip_set_file_compression", zip.set_file_compression) &&
      library->Bind("zip_source_free", zip.source_free) &&
      library->Bind("zip_source_function", zip.source_function) &&
      library->Bind("zip_source_function_create", zip.source_function_create) &&
      library->Bind("zip_source_make_command_bitmap", zip.source_make_command_bitmap) &&
      library->Bind("zip_source_seek_compute_offset", zip.source_seek_compute_offset) &&
      library->Bind("zip_stat_index", zip.stat_index) &&
      library->Bind("zip_stat_init", zip.stat_init);
  if (!bound) return std::nullopt;
  return zip;
}

}  // namespace

const ZipLibrary* Zip() {
  static const std::optional<ZipLibrary> library = Load();
  return library ? &*library : nullptr;
}

}  // namespace veltrano::platform
