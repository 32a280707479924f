#pragma once

// Zip archives over the files of the FileSystem interface, so that every byte of one
// passes through the program's own file operations (its names, its temporaries, the
// tests' failing fakes). Names are bytes as the zip holds them; the callers decide what
// they mean.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/file_system.h"

namespace veltrano::platform {

// ---- Writing

// The bytes of the entries, asked for while the zip is written, entry after entry in
// the order of their names.
class ZipFeed {
 public:
  virtual ~ZipFeed() = default;

  // Entry `index` opened just before its bytes are wanted; nothing when it cannot be
  // read, which ends the writing.
  virtual std::unique_ptr<FileStream> Open(std::size_t index) = 0;
  // After each piece of an entry read, its size. False cancels the writing.
  virtual bool Moved(std::size_t bytes) = 0;
};

struct ZipEntryName {
  std::string utf8;
  bool folder = false;  // a folder's entry, "…/": no bytes, nothing asked of the feed
};

enum class ZipWriteStatus { Written, Unreadable, Cancelled, WriteFailed };

struct ZipWriteResult {
  ZipWriteStatus status = ZipWriteStatus::Written;
  std::size_t entry = 0;  // the one that could not be read
};

// Writes a zip of the entries into the empty `file`, names in UTF-8 with the zip's UTF-8
// flag, files deflated at level 6, then reads the whole zip back from the file, every
// entry's checksum checked: WriteFailed when a write failed or the zip does not read
// back whole.
ZipWriteResult WriteZip(NewFile& file, std::span<const ZipEntryName> names, ZipFeed& feed);

// ---- Reading

struct ZipEntryHeader {
  std::string name;       // the bytes the zip names the entry with
  bool utf8Name = false;  // the zip flags the name as UTF-8
  bool encrypted = false;
  std::optional<std::uint32_t> unixMode;  // the entry's mode, when a Unix system made it
  std::uint64_t size = 0;                 // as the zip's directory claims it
};

class ZipReader {
 public:
  virtual ~ZipReader() = default;

  virtual std::size_t EntryCount() = 0;
  virtual ZipEntryHeader Entry(std::size_t index) = 0;
  // The entry's bytes, inflated as they are read: a read fails where they do not
  // inflate, or where their checksum shows them damaged once all are read. Nothing for
  // an entry that cannot be opened (encrypted, an unknown method).
  virtual std::unique_ptr<FileStream> OpenEntry(std::size_t index) = 0;
};

// The zip in `file`, which must outlive the reader; nothing when it is no zip or one
// whose directory cannot be read (cut short, say).
std::unique_ptr<ZipReader> OpenZip(SeekableFile& file);

// The bits of a Unix mode that tell a file from a folder, a link or a device.
inline constexpr std::uint32_t kUnixTypeBits = 0170000;
// Whether a Unix mode is that of a regular file, of a folder.
bool IsRegularFileMode(std::uint32_t mode);
bool IsFolderMode(std::uint32_t mode);

}  // namespace veltrano::platform
