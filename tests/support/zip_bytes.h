#pragma once

// Zips written byte by byte, so that a test can make any of them, broken or hostile ones
// too: names in any bytes with or without the UTF-8 flag, a Unix mode of a link or a
// device, sizes that lie, an encrypted entry.

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veltrano::testing {

struct ZipBytesEntry {
  std::string name;  // bytes
  std::string content;
  bool utf8Flag = true;
  bool deflated = false;
  std::uint32_t unixMode = 0100644;          // 0: made on Windows, no mode
  bool encrypted = false;                    // the flag alone: the bytes stay as they are
  std::optional<std::uint32_t> claimedSize;  // what the headers say the content's size is
};

inline ZipBytesEntry ZipFile(std::string name, std::string content) {
  ZipBytesEntry entry;
  entry.name = std::move(name);
  entry.content = std::move(content);
  return entry;
}

// A name as Windows' compressed folders write it: code page 936 bytes, no UTF-8 flag.
inline ZipBytesEntry ZipFileWithoutUtf8Flag(std::string name, std::string content) {
  ZipBytesEntry entry = ZipFile(std::move(name), std::move(content));
  entry.utf8Flag = false;
  entry.unixMode = 0;
  return entry;
}

namespace zip_bytes_detail {

inline void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
inline void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

inline std::string RawDeflate(const std::string& bytes) {
  z_stream stream{};
  deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace zip_bytes_detail

inline std::string ZipBytes(const std::vector<ZipBytesEntry>& entries) {
  using zip_bytes_detail::Put16;
  using zip_bytes_detail::Put32;
  std::string zip, directory;
  for (const ZipBytesEntry& entry : entries) {
    const std::string data =
        entry.deflated ? zip_bytes_detail::RawDeflate(entry.content) : entry.content;
    const auto crc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.content.data()),
                                         static_cast<uInt>(entry.content.size())));
    const std::uint32_t size =
        entry.claimedSize ? *entry.claimedSize : static_cast<std::uint32_t>(entry.content.size());
    const std::uint32_t flags = (entry.utf8Flag ? 0x800 : 0) | (entry.encrypted ? 1 : 0);
    const std::uint32_t method = entry.deflated ? 8 : 0;
    const auto offset = static_cast<std::uint32_t>(zip.size());
    const auto common = [&](std::string& out) {
      Put16(out, 20);  // version needed
      Put16(out, flags);
      Put16(out, method);
      Put32(out, 0);  // time and date
      Put32(out, crc);
      Put32(out, static_cast<std::uint32_t>(data.size()));
      Put32(out, size);
      Put16(out, static_cast<std::uint32_t>(entry.name.size()));
      Put16(out, 0);  // extra field
    };
    Put32(zip, 0x04034b50);
    common(zip);
    zip += entry.name + data;
    Put32(directory, 0x02014b50);
    Put16(directory, entry.unixMode != 0 ? (3 << 8) | 20 : 20);  // made by Unix or DOS
    common(directory);
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, entry.unixMode << 16);
    Put32(directory, offset);
    directory += entry.name;
  }
  const auto directoryAt = static_cast<std::uint32_t>(zip.size());
  zip += directory;
  Put32(zip, 0x06054b50);
  Put32(zip, 0);  // disks
  Put16(zip, static_cast<std::uint32_t>(entries.size()));
  Put16(zip, static_cast<std::uint32_t>(entries.size()));
  Put32(zip, static_cast<std::uint32_t>(directory.size()));
  Put32(zip, directoryAt);
  Put16(zip, 0);  // comment
  return zip;
}

}  // namespace veltrano::testing
