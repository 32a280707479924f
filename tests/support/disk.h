#pragma once

// Reading and writing test fixtures on disk by native (UTF-8) names, apart from the
// program's own file layer.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace veltrano::testing {

inline std::string ReadDisk(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteDisk(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A UTF-8 source literal as a native file name.
inline std::filesystem::path Native(std::u8string_view name) {
  return std::filesystem::path(name);
}

}  // namespace veltrano::testing
