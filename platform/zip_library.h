#pragma once

// libzip, loaded by name when a backup or a restore first needs it rather than when the
// program starts: Debian's build brings OpenSSL's libcrypto and two compression
// libraries along, whose loading would slow down every start.

#include <zip.h>

namespace veltrano::platform {

struct ZipLibrary {
  decltype(&::zip_close) close;
  decltype(&::zip_dir_add) dir_add;
  decltype(&::zip_discard) discard;
  decltype(&::zip_error_fini) error_fini;
  decltype(&::zip_error_init) error_init;
  decltype(&::zip_error_set) error_set;
  decltype(&::zip_error_to_data) error_to_data;
  decltype(&::zip_fclose) fclose;
  decltype(&::zip_file_add) file_add;
  decltype(&::zip_file_get_external_attributes) file_get_external_attributes;
  decltype(&::zip_fopen_index) fopen_index;
  decltype(&::zip_fread) fread;
  decltype(&::zip_get_name) get_name;
  decltype(&::zip_get_num_entries) get_num_entries;
  decltype(&::zip_open_from_source) open_from_source;
  decltype(&::zip_set_file_compression) set_file_compression;
  decltype(&::zip_source_free) source_free;
  decltype(&::zip_source_function) source_function;
  decltype(&::zip_source_function_create) source_function_create;
  decltype(&::zip_source_make_command_bitmap) source_make_command_bitmap;
  decltype(&::zip_source_seek_compute_offset) source_seek_compute_offset;
  decltype(&::zip_stat_index) stat_index;
  decltype(&::zip_stat_init) stat_init;
};

// The library, loaded on the first call; nothing when it cannot be.
const ZipLibrary* Zip();

}  // namespace veltrano::platform
