#pragma once

// The file operations the program needs, over paths that are stored texts (code page
// 936) built with kPathSeparator. The native implementation turns a path into the file
// system's own name only when it reaches the system: UTF-8 on Linux (or the code page
// 936 bytes a store brought over from Windows names an entry with), UTF-16 on Windows.
// Tests pass in fakes that fail on demand.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "text/text.h"

namespace veltrano::platform {

inline constexpr Ascii kPathSeparator = "/";

enum class EntryKind { Missing, File, Folder, Link };

struct FolderEntry {
  Text name;
  bool isFolder = false;  // a link to a folder counts as a folder here
  bool isLink = false;
};

enum class ReadStatus { Read, Missing, Failed, TooLarge };

struct FileContent {
  ReadStatus status = ReadStatus::Missing;
  Bytes bytes;
};

// A folder whose lock this process holds, until the object goes: the only way to
// change a file of the program. Every writer of the folder's files takes the same
// lock, so one writer's read, copy and rename never interleaves with another's.
class LockedFolder {
 public:
  virtual ~LockedFolder() = default;

  // Replaces the file `name` of the folder by its old bytes (every one, zero bytes
  // included; none when it is missing; read as ReadFile reads them, so a link is
  // replaced by a file) followed by the pieces, all or nothing: the old file stays whole
  // when the write fails. Fails, changing nothing, when the old file exists but cannot
  // be read or is read-only. Windows replaces no file that another program holds open
  // (a FileStream of this one included): the append tries again while it does, for two
  // seconds, then fails and leaves the file whole.
  virtual bool AppendFile(TextView name, std::span<const std::string_view> pieces) = 0;
};

// A file opened once for reading: whatever replaces it meanwhile, it reads on in the
// version it opened, so a record appended to by another process (a new file renamed
// over the old) is read whole as it was or as it became, never half of each. It holds
// the file open until it goes, which keeps Windows from replacing it meanwhile: read
// and let go soon.
class FileStream {
 public:
  virtual ~FileStream() = default;

  // The next bytes into `into`: how many, 0 at the end, nothing when the read failed.
  virtual std::optional<std::size_t> Read(std::span<char> into) = 0;
};

struct OpenedFile {
  ReadStatus status = ReadStatus::Missing;  // Read when `stream` is there
  std::unique_ptr<FileStream> stream;
};

// A file read at any offset: a zip's directory lies at its end.
class SeekableFile {
 public:
  virtual ~SeekableFile() = default;

  // The bytes from `offset` on into `into`: how many, 0 at the end, nothing when the
  // read failed.
  virtual std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<char> into) = 0;
  virtual std::uint64_t Size() = 0;
};

// A file made under a temporary name beside the path it is to have, read and written at
// any offset (a zip's headers are written again after their entries). Only Keep gives
// it its name; let go without, or when Keep fails, the temporary goes.
class NewFile : public SeekableFile {
 public:
  // All of `bytes` at `offset`; false when the disk took them not.
  virtual bool WriteAt(std::uint64_t offset, std::string_view bytes) = 0;
  // On the disk, then renamed over its path, replacing a file there.
  virtual bool Keep() = 0;
};

// One FileSystem may be used from two threads at once, as the find window's search
// thread and the windows' thread use the program's: NativeFileSystem opens what each
// call works on for that call alone and keeps nothing between calls (the conversions
// keep their converters for each thread), so its calls share no state.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Whether `name` reaches the file system as one plain entry of a folder, one that
  // Windows could hold too. Decoded exactly as every path is, it must not be empty,
  // "." or "..", nor longer than the file system allows a name to be, and it must hold
  // no separator, none of : * ? " < > |, no control character and no substitute for
  // bytes that do not decode (a lone lead byte).
  virtual bool IsPlainName(TextView name) = 0;
  // What the path names, links not followed.
  virtual EntryKind Kind(TextView path) = 0;
  // Calls `visit` for each entry of the folder in the file system's own order, "." and
  // ".." left out. False when the folder cannot be listed.
  virtual bool ListFolder(TextView folder,
                          const std::function<void(const FolderEntry&)>& visit) = 0;
  // One level; the parent must exist.
  virtual bool CreateFolder(TextView path) = 0;
  // Deletes the folder `path` with everything in it, depth first, each folder's
  // entries collected before any of them goes, and every step relative to an open
  // folder, so that nothing outside is ever reached: a link goes as a link (the folder
  // `path` itself too), even one swapped in for a folder during the deletion; another
  // file system mounted inside is not entered and stays; entries whose name begins
  // with "." stay, and so does every folder above them; read-only files go. A file at
  // `path` stays. Nothing is reported.
  virtual void DeleteTree(TextView path) = 0;
  // The whole file. Missing tells a file that is not there (or whose folder is not)
  // from one that cannot be read: a folder, a FIFO or a device is Failed; a file of
  // more than `sizeLimit` bytes, or one there is no memory for, is not read at all:
  // TooLarge. A link is followed wherever it leads. A file that another program holds
  // open, even for writing, is read as it stands; only one that program lets no one
  // read meanwhile (Windows alone has such) is Failed.
  virtual FileContent ReadFile(TextView path, std::size_t sizeLimit) = 0;
  // The file ReadFile reads, opened to be read in pieces of the caller's size however
  // large it is, and held as FileStream says. Unlike ReadFile it follows a link only
  // down from the file's folder, at every step: a link that leads out of it (absolute,
  // or climbing above it with "..", even on its way back in), the file's own or one on
  // its way, makes it Failed. On Windows any link on the way of the file's own link does.
  virtual OpenedFile OpenFile(TextView path) = 0;
  // Takes the lock of `folder`, the file `lockName` in it (made when missing), waiting
  // while another process holds it. Nothing when the folder or its lock file cannot be
  // opened. Never creates the folder.
  virtual std::unique_ptr<LockedFolder> LockFolder(TextView folder, TextView lockName) = 0;
  // A new file that is to be `path`, made beside it under the name of the path, a mark
  // and six letters or digits (as an append's temporary, see temporary_names.h), none
  // of that name being there. Nothing when the folder takes no new file.
  virtual std::unique_ptr<NewFile> CreateBeside(TextView path) = 0;
  // The file at `path`, a link followed wherever it leads, opened to be read at any
  // offset; nothing when it cannot be read or is no regular file.
  virtual std::unique_ptr<SeekableFile> OpenSeekable(TextView path) = 0;
};

}  // namespace veltrano::platform
