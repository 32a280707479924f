#pragma once

// What each system gives the file-system core: the calls below, in files of the same
// names in posix/ and windows/ (system_names, system_entries, system_io, system_locks).
// The logic over them is written once beside this header: reading whole, within its
// bounds, and streaming a record (file_pair, native_io), the replacing append and the
// lock (locked_folder), the walk that deletes a tree (tree_deletion), paths split into
// folder and name (native_file_system).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_system.h"

namespace veltrano::platform::system {

#ifdef _WIN32
using Handle = void*;  // HANDLE
inline constexpr Handle kNoHandle = nullptr;
// UTF-16; a path absolute and beginning with "\\?\", so that it may be of any length.
using SystemString = std::wstring;
#else
using Handle = int;  // a file descriptor
inline constexpr Handle kNoHandle = -1;
// UTF-8, or code page 936 bytes where a store brought over from Windows has them.
using SystemString = std::string;
#endif
using SystemView = std::basic_string_view<SystemString::value_type>;

// ---- Handles and bytes (system_io)

// False when the closing reports that a write failed.
bool Close(Handle handle);

// A handle, closed whichever way a function leaves.
class OwnedHandle final {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(Handle handle) : handle_(handle) {}
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, kNoHandle)) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, kNoHandle);
    }
    return *this;
  }
  ~OwnedHandle() { Reset(); }

  Handle get() const { return handle_; }
  bool valid() const { return handle_ != kNoHandle; }
  // Closing is part of a successful write: it can report a failed flush.
  bool Close() { return system::Close(std::exchange(handle_, kNoHandle)); }

 private:
  void Reset() {
    if (valid()) system::Close(std::exchange(handle_, kNoHandle));
  }
  Handle handle_ = kNoHandle;
};

// How many bytes were read (0 at the end) or written; nothing when it failed.
std::optional<std::size_t> ReadSome(Handle file, std::span<char> into);
std::optional<std::size_t> WriteSome(Handle file, std::string_view bytes);
// To `offset` bytes from the file's start.
bool SeekTo(Handle file, std::uint64_t offset);
// Until the bytes written are on the disk.
bool Flush(Handle file);

// ---- Names (system_names)

// The system's form of a stored path, each part as the entry is named on the disk;
// empty when the path names nothing the system can open (on Windows a device).
SystemString SystemPath(TextView path);

// A name of an entry in the system's form, and, on Linux, the code page 936 bytes of
// a name that is not ASCII: a store brought over from Windows, unpacked from a zip,
// may name the entry so instead. Windows names an entry one way only.
struct SystemName {
  SystemString name;
  std::optional<SystemString> cp936Bytes;

  // The name the entry goes by: its proper one, unless only its code page 936 bytes
  // name an entry, as `exists` tells for a name.
  template <typename Exists>
  const SystemString& Present(Exists&& exists) const {
    return cp936Bytes && !exists(name) && exists(*cp936Bytes) ? *cp936Bytes : name;
  }
};
SystemName NameOf(TextView name);

// A path as its folder, in the system's form, and its last name; nothing when no name
// follows the last separator.
struct SplitPath {
  SystemString folder;
  SystemName name;
};
std::optional<SplitPath> Split(TextView path);

// The stored text of a name the system gave.
Text StoredName(SystemView name);

// ---- Entries (system_entries)

// What an entry is, itself. A link (a symbolic link, a junction) is a link, never what
// it leads to; a junction to a volume's root is another file system mounted there
// (Linux shows a mounted file system as a folder of another Place); any other entry
// that is no folder counts as a file.
enum class EntryType { File, Folder, Link, MountPoint };

// The file system and the mount an open entry lies on. A bind mount of a folder of the
// same Linux file system differs from it in its mount alone.
struct Place {
  std::uint64_t volume = 0;
  std::uint64_t mount = 0;

  friend bool operator==(const Place&, const Place&) = default;
};

// An opened folder or file, or why there is none: Missing when it, or its folder, is
// not there (or is no folder), Failed for any other reason.
struct Opened {
  OwnedHandle handle;
  ReadStatus status = ReadStatus::Failed;  // Read when the handle is there
  std::uint64_t size = 0;                  // of a file opened for reading
};

// An open folder, to open, create, replace and remove its entries by name. Linux does
// each relative to the open folder (`handle`). Windows opens entries relative to it
// too, but creates, replaces and removes them, and opens and identifies the lock file, by the
// folder's `path`, as its file functions take them.
struct Folder {
  OwnedHandle handle;
  SystemString path;
};

// A folder at `path`, links on the way followed.
Opened OpenFolder(const SystemString& path);
std::optional<EntryType> TypeAtPath(const SystemString& path);

// What a listing tells beside the names. Kinds looks at what each link leads to, which
// may reach another file system (a dead network mount, an automount path) or wait for
// it: only a listing that a caller is shown asks for them.
enum class Listing { Names, Kinds };
struct ListedEntry {
  SystemView name;
  bool isFolder = false;  // a link to a folder too; told by Listing::Kinds alone
  bool isLink = false;    // told by Listing::Kinds alone
};
// The entries of an open folder ("." and ".." left out) in the file system's order,
// from the first each time. False when the folder cannot be listed.
bool ListEntries(Handle folder, Listing listing,
                 const std::function<void(const ListedEntry&)>& visit);

bool Exists(Handle folder, const SystemString& name);
// The entry `name` of the open folder itself, never what a link leads to: to be told
// what it is, listed when it is a folder, and removed.
OwnedHandle OpenEntry(Handle folder, const SystemString& name);
std::optional<EntryType> TypeOf(Handle entry);
std::optional<Place> PlaceOf(Handle entry);
// Removes the entry `name` of `folder`, opened as `entry`: a folder only when empty. A
// read-only file goes too, on Windows as on Linux, where only its folder's permission
// counts.
bool RemoveEntry(Handle folder, const SystemString& name, Handle entry, EntryType type);
bool CreateFolder(const SystemString& path);

// Whether reading a file follows a link that leads out of its folder.
enum class Links { Followed, WithinFolder };
// A regular file of the folder opened for reading, however other programs hold it: a
// file no other program can read meanwhile (only Windows has them), a folder, a FIFO
// or a device is Failed, and so is a link that `links` refuses. Never blocks.
Opened OpenForReading(const Folder& folder, const SystemString& name, Links links);
// Whether the file `name` of the folder, opened as `file`, must not be replaced.
bool IsReadOnly(const Folder& folder, const SystemString& name, Handle file);

// ---- Writing (system_io): on Windows by the folder's path (Folder says why)

// A new file `name` in the folder for writing and reading, none of that name being there: keeping
// the permissions and owner of `like` (Linux) where that is a file.
struct Created {
  OwnedHandle file;
  bool nameTaken = false;
};
Created CreateNew(const Folder& folder, const SystemString& name, Handle like);
// Renames `from` over `to`, on the disk when it returns. Held: another program holds
// `to` open, which keeps Windows from replacing it.
enum class Replaced { Done, Held, Failed };
Replaced Replace(const Folder& folder, const SystemString& from, const SystemString& to);
bool Remove(const Folder& folder, const SystemString& name);
// Until the folder's renames and removals are on the disk.
void FlushFolder(const Folder& folder);

// ---- Locks (system_locks): on Windows the lock file by the folder's path

// The lock file `name` of the folder, made when missing, never through a link;
// nothing when it cannot be opened or is no regular file.
OwnedHandle OpenLockFile(const Folder& folder, const SystemString& name);
// Waits for the whole file. True also where the file system keeps no locks at all (an
// NFS mount whose lock manager cannot be reached): its appends go unlocked, as before
// there were locks.
bool WaitForLock(Handle lock);
void Unlock(Handle lock);

struct FileId {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;

  friend bool operator==(const FileId&, const FileId&) = default;
};
std::optional<FileId> IdOf(Handle file);
// The entry `name` of the folder itself, a link as a link.
std::optional<FileId> IdAt(const Folder& folder, const SystemString& name);

}  // namespace veltrano::platform::system
