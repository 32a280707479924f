#include "platform/zip_archive.h"

#include <array>
#include <vector>

#include "platform/zip_library.h"

// The one file that knows libzip. Each zip lies in a file of the FileSystem interface and
// reaches libzip through a source of our own: libzip's own file sources would open the
// path themselves, past the program's names (code page 936 byte names, Windows' long
// paths), its temporaries and the tests' failing fakes. libzip is loaded when WriteZip or
// OpenZip is first called; every call below is made after one of them found it loaded.

namespace veltrano::platform {
namespace {

// As `zip -6`, zlib's usual default between speed and size.
constexpr zip_uint32_t kDeflateLevel = 6;
constexpr std::size_t kPiece = 64 * 1024;

constexpr std::uint32_t kRegularFile = 0100000;
constexpr std::uint32_t kFolder = 0040000;

const ZipLibrary& Libzip() {
  return *Zip();
}

zip_int64_t Fail(zip_error_t& error, int code) {
  Libzip().error_set(&error, code, 0);
  return -1;
}

// The stat asked for by a source's ZIP_SOURCE_STAT, as ZIP_SOURCE_GET_ARGS finds it.
zip_stat_t* StatAsked(void* data, zip_uint64_t length, zip_error_t& error) {
  if (length < sizeof(zip_stat_t)) {
    Fail(error, ZIP_ER_INVAL);
    return nullptr;
  }
  return static_cast<zip_stat_t*>(data);
}

// The zip's own file, read, and while it is written written, each at a place of its own.
struct ArchiveFile {
  explicit ArchiveFile(SeekableFile& read, NewFile* write = nullptr)
      : file(read), writable(write) {}

  SeekableFile& file;
  NewFile* writable = nullptr;  // none: read only
  zip_error_t error{};
  std::uint64_t readAt = 0;
  std::uint64_t writeAt = 0;
};

zip_int64_t Seek(std::uint64_t& at, std::uint64_t size, void* data, zip_uint64_t length,
                 zip_error_t& error) {
  const zip_int64_t offset = Libzip().source_seek_compute_offset(at, size, data, length, &error);
  if (offset < 0) return -1;
  at = static_cast<std::uint64_t>(offset);
  return 0;
}

zip_int64_t ArchiveCommand(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  ArchiveFile& archive = *static_cast<ArchiveFile*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      archive.readAt = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const std::optional<std::size_t> read =
          archive.file.ReadAt(archive.readAt, {static_cast<char*>(data), length});
      if (!read) return Fail(archive.error, ZIP_ER_READ);
      archive.readAt += *read;
      return static_cast<zip_int64_t>(*read);
    }
    case ZIP_SOURCE_SEEK:
      return Seek(archive.readAt, archive.file.Size(), data, length, archive.error);
    case ZIP_SOURCE_TELL:
      return static_cast<zip_int64_t>(archive.readAt);
    case ZIP_SOURCE_STAT: {
      zip_stat_t* stat = StatAsked(data, length, archive.error);
      if (stat == nullptr) return -1;
      Libzip().stat_init(stat);
      stat->size = archive.file.Size();
      stat->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_BEGIN_WRITE:
      archive.writeAt = 0;
      return 0;
    case ZIP_SOURCE_WRITE:
      if (!archive.writable->WriteAt(archive.writeAt, {static_cast<const char*>(data), length}))
        return Fail(archive.error, ZIP_ER_WRITE);
      archive.writeAt += length;
      return static_cast<zip_int64_t>(length);
    case ZIP_SOURCE_SEEK_WRITE:
      return Seek(archive.writeAt, archive.writable->Size(), data, length, archive.error);
    case ZIP_SOURCE_TELL_WRITE:
      return static_cast<zip_int64_t>(archive.writeAt);
    // The file is new and only its caller names it: nothing to commit, undo or remove.
    case ZIP_SOURCE_COMMIT_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
      return 0;
    case ZIP_SOURCE_ERROR:
      return Libzip().error_to_data(&archive.error, data, length);
    case ZIP_SOURCE_SUPPORTS:
      return archive.writable ? ZIP_SOURCE_SUPPORTS_WRITABLE : ZIP_SOURCE_SUPPORTS_SEEKABLE;
    default:
      return Fail(archive.error, ZIP_ER_OPNOTSUPP);
  }
}

// An archive on the file; nothing when libzip cannot open one there.
zip_t* OpenArchive(ArchiveFile& archive, int flags) {
  zip_error_t error;
  Libzip().error_init(&error);
  zip_source_t* source = Libzip().source_function_create(ArchiveCommand, &archive, &error);
  Libzip().error_fini(&error);
  if (source == nullptr) return nullptr;
  Libzip().error_init(&error);
  zip_t* zip = Libzip().open_from_source(source, flags, &error);
  Libzip().error_fini(&error);
  if (zip == nullptr) Libzip().source_free(source);
  return zip;
}

// ---- Writing

struct Writing {
  ZipFeed& feed;
  ZipWriteStatus failure = ZipWriteStatus::Written;
  std::size_t failedEntry = 0;
};

// One file entry's bytes, opened from the feed when libzip reads them.
struct EntryFeed {
  EntryFeed(Writing& feeding, std::size_t entry) : writing(feeding), index(entry) {}

  Writing& writing;
  std::size_t index = 0;
  std::unique_ptr<FileStream> stream;
  zip_error_t error{};

  zip_int64_t Unreadable() {
    writing.failure = ZipWriteStatus::Unreadable;
    writing.failedEntry = index;
    return Fail(error, ZIP_ER_READ);
  }
};

zip_int64_t EntryCommand(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  EntryFeed& entry = *static_cast<EntryFeed*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      entry.stream = entry.writing.feed.Open(entry.index);
      return entry.stream ? 0 : entry.Unreadable();
    case ZIP_SOURCE_READ: {
      const std::optional<std::size_t> read =
          entry.stream->Read({static_cast<char*>(data), length});
      if (!read) return entry.Unreadable();
      if (!entry.writing.feed.Moved(*read)) {
        entry.writing.failure = ZipWriteStatus::Cancelled;
        return Fail(entry.error, ZIP_ER_CANCELLED);
      }
      return static_cast<zip_int64_t>(*read);
    }
    case ZIP_SOURCE_CLOSE:
      // Let go at once: Windows replaces no file that is held open.
      entry.stream.reset();
      return 0;
    case ZIP_SOURCE_STAT: {
      zip_stat_t* stat = StatAsked(data, length, entry.error);
      if (stat == nullptr) return -1;
      Libzip().stat_init(stat);
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return Libzip().error_to_data(&entry.error, data, length);
    case ZIP_SOURCE_FREE:
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return Libzip().source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                 ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                 -1);
    default:
      return Fail(entry.error, ZIP_ER_OPNOTSUPP);
  }
}

bool AddEntry(zip_t* zip, const ZipEntryName& name, EntryFeed& feed) {
  if (name.folder) return Libzip().dir_add(zip, name.utf8.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
  zip_source_t* source = Libzip().source_function(zip, EntryCommand, &feed);
  if (source == nullptr) return false;
  const zip_int64_t index = Libzip().file_add(zip, name.utf8.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    Libzip().source_free(source);
    return false;
  }
  return Libzip().set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                       kDeflateLevel) == 0;
}

bool ReadsBackWhole(NewFile& file, std::size_t entryCount) {
  const std::unique_ptr<ZipReader> reader = OpenZip(file);
  if (!reader || reader->EntryCount() != entryCount) return false;
  std::vector<char> piece(kPiece);
  for (std::size_t index = 0; index < entryCount; ++index) {
    const std::unique_ptr<FileStream> entry = reader->OpenEntry(index);
    if (!entry) return false;
    for (;;) {
      const std::optional<std::size_t> read = entry->Read(piece);
      if (!read) return false;
      if (*read == 0) break;
    }
  }
  return true;
}

// ---- Reading

class EntryStream final : public FileStream {
 public:
  explicit EntryStream(zip_file_t* file) : file_(file) {}
  ~EntryStream() override { Libzip().fclose(file_); }

  std::optional<std::size_t> Read(std::span<char> into) override {
    const zip_int64_t read = Libzip().fread(file_, into.data(), into.size());
    if (read < 0) return std::nullopt;
    return static_cast<std::size_t>(read);
  }

 private:
  zip_file_t* file_;
};

class LibzipReader final : public ZipReader {
 public:
  LibzipReader(std::unique_ptr<ArchiveFile> archive, zip_t* zip)
      : archive_(std::move(archive)), zip_(zip) {}
  ~LibzipReader() override { Libzip().discard(zip_); }

  std::size_t EntryCount() override {
    const zip_int64_t count = Libzip().get_num_entries(zip_, 0);
    return count < 0 ? 0 : static_cast<std::size_t>(count);
  }

  ZipEntryHeader Entry(std::size_t index) override {
    ZipEntryHeader header;
    const char* raw = Libzip().get_name(zip_, index, ZIP_FL_ENC_RAW);
    if (raw != nullptr) header.name = raw;
    // Read strictly, a name without the UTF-8 flag is taken for code page 437 and comes
    // back converted, unless it is ASCII, which reads alike either way.
    const char* strict = Libzip().get_name(zip_, index, ZIP_FL_ENC_STRICT);
    header.utf8Name = strict != nullptr && header.name == strict;
    zip_stat_t stat;
    Libzip().stat_init(&stat);
    if (Libzip().stat_index(zip_, index, 0, &stat) == 0) {
      header.size = stat.size;
      header.encrypted =
          (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE;
    }
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (Libzip().file_get_external_attributes(zip_, index, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      header.unixMode = attributes >> 16;
    }
    return header;
  }

  std::unique_ptr<FileStream> OpenEntry(std::size_t index) override {
    zip_file_t* file = Libzip().fopen_index(zip_, index, 0);
    if (file == nullptr) return nullptr;
    return std::make_unique<EntryStream>(file);
  }

 private:
  std::unique_ptr<ArchiveFile> archive_;
  zip_t* zip_;
};

}  // namespace

ZipWriteResult WriteZip(NewFile& file, std::span<const ZipEntryName> names, ZipFeed& feed) {
  if (Zip() == nullptr) return {ZipWriteStatus::WriteFailed};
  ArchiveFile archive(file, &file);
  zip_t* zip = OpenArchive(archive, ZIP_CREATE | ZIP_TRUNCATE);
  if (zip == nullptr) return {ZipWriteStatus::WriteFailed};
  Writing writing{feed};
  std::vector<EntryFeed> feeds;
  feeds.reserve(names.size());
  for (std::size_t index = 0; index < names.size(); ++index) {
    feeds.emplace_back(writing, index);
    if (!AddEntry(zip, names[index], feeds.back())) {
      Libzip().discard(zip);
      return {ZipWriteStatus::WriteFailed};
    }
  }
  // libzip reads every entry's bytes here, in order, and writes the zip.
  if (Libzip().close(zip) != 0) {
    Libzip().discard(zip);
    if (writing.failure != ZipWriteStatus::Written) return {writing.failure, writing.failedEntry};
    return {ZipWriteStatus::WriteFailed};
  }
  if (!ReadsBackWhole(file, names.size())) return {ZipWriteStatus::WriteFailed};
  return {};
}

std::unique_ptr<ZipReader> OpenZip(SeekableFile& file) {
  // libzip takes an empty file for an empty zip: no program writes one so.
  if (file.Size() == 0 || Zip() == nullptr) return nullptr;
  auto archive = std::make_unique<ArchiveFile>(file);
  zip_t* zip = OpenArchive(*archive, ZIP_RDONLY);
  if (zip == nullptr) return nullptr;
  return std::make_unique<LibzipReader>(std::move(archive), zip);
}

bool IsRegularFileMode(std::uint32_t mode) {
  return (mode & kUnixTypeBits) == kRegularFile;
}

bool IsFolderMode(std::uint32_t mode) {
  return (mode & kUnixTypeBits) == kFolder;
}

}  // namespace veltrano::platform
