#include "platform/native_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "platform/stored_text.h"

namespace veltrano::platform {
namespace {

std::string NativeName(TextView path) {
  return Utf8FromStored(path);
}

// The file descriptor is closed whichever way a function leaves.
class FileDescriptor final {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closing is part of a successful write: it can report a failed flush.
  bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Copies what is left of `from` to the end of `to` through a buffer small enough to
// stay in the processor's cache: holding a large file whole in memory costs about as
// much again as copying it.
bool CopyRest(int from, int to) {
  std::vector<char> buffer(1024 * 1024);
  for (;;) {
    const ssize_t count = ::read(from, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) return true;
    if (!WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(count))))
      return false;
  }
}

mode_t ProcessUmask() {
  static const mode_t mask = [] {
    const mode_t current = ::umask(0);
    ::umask(current);
    return current;
  }();
  return mask;
}

std::string ParentFolder(const std::string& native) {
  const std::size_t slash = native.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : native.substr(0, slash);
}

bool IsReadOnly(const std::string& native, const struct stat& status) {
  // Root may write anything, so the permission bits themselves say "read-only".
  return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
         ::access(native.c_str(), W_OK) != 0;
}

void SyncFolder(const std::string& native) {
  FileDescriptor folder(::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.valid()) ::fsync(folder.get());
}

// Replaces the file by the rest of `old` (when it is open) followed by the pieces. The
// new content goes to a temporary file beside the old one, which is renamed over it
// only once it is on disk: a failed or interrupted write leaves the old file whole.
bool ReplaceFile(const std::string& native, const FileDescriptor& old,
                 std::span<const std::string_view> pieces) {
  struct stat status {};
  const bool replacing = ::stat(native.c_str(), &status) == 0;
  if (replacing && (!S_ISREG(status.st_mode) || IsReadOnly(native, status))) return false;

  std::string temporary = native + ".veltrano-XXXXXX";
  FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!file.valid()) return false;  // the folder is missing, among others
  const mode_t mode = replacing ? (status.st_mode & 07777) : (0666 & ~ProcessUmask());
  bool written = ::fchmod(file.get(), mode) == 0;
  // Only root may give the file back to its old owner; for anyone else it was theirs.
  if (replacing) static_cast<void>(::fchown(file.get(), status.st_uid, status.st_gid));
  if (old.valid()) written = written && CopyRest(old.get(), file.get());
  for (const std::string_view piece : pieces) written = written && WriteAll(file.get(), piece);
  written = written && ::fsync(file.get()) == 0;
  written = file.Close() && written;
  if (!written || ::rename(temporary.c_str(), native.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(ParentFolder(native));
  return true;
}

bool IsPlainCharacter(UChar32 character) {
  constexpr std::u32string_view kForbidden = U"/\\:*?\"<>|";
  return character >= 0 && character != 0xFFFD && u_charType(character) != U_CONTROL_CHAR &&
         kForbidden.find(static_cast<char32_t>(character)) == std::u32string_view::npos;
}

}  // namespace

bool NativeFileSystem::IsPlainName(TextView name) {
  const std::string native = NativeName(name);
  if (native.empty() || native == "." || native == ".." || native.size() > NAME_MAX) return false;
  const auto length = static_cast<int32_t>(native.size());
  for (int32_t at = 0; at < length;) {
    UChar32 character = 0;
    U8_NEXT(native.data(), at, length, character);
    if (!IsPlainCharacter(character)) return false;
  }
  return true;
}

EntryKind NativeFileSystem::Kind(TextView path) {
  struct stat status {};
  if (path.empty() || ::lstat(NativeName(path).c_str(), &status) != 0) return EntryKind::Missing;
  if (S_ISLNK(status.st_mode)) return EntryKind::Link;
  return S_ISDIR(status.st_mode) ? EntryKind::Folder : EntryKind::File;
}

bool NativeFileSystem::ListFolder(TextView folder,
                                  const std::function<void(const FolderEntry&)>& visit) {
  const std::string native = NativeName(folder);
  DIR* stream = folder.empty() ? nullptr : ::opendir(native.c_str());
  if (stream == nullptr) return false;
  while (const dirent* entry = ::readdir(stream)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry found{StoredFromUtf8(name)};
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
      struct stat status {};
      if (::fstatat(::dirfd(stream), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
        type = S_ISLNK(status.st_mode) ? DT_LNK : S_ISDIR(status.st_mode) ? DT_DIR : DT_REG;
      }
    }
    found.isLink = type == DT_LNK;
    found.isFolder = type == DT_DIR;
    if (found.isLink) {
      struct stat target {};
      found.isFolder =
          ::fstatat(::dirfd(stream), entry->d_name, &target, 0) == 0 && S_ISDIR(target.st_mode);
    }
    visit(found);
  }
  ::closedir(stream);
  return true;
}

bool NativeFileSystem::CreateFolder(TextView path) {
  return !path.empty() && ::mkdir(NativeName(path).c_str(), 0777) == 0;
}

bool NativeFileSystem::RemoveFolder(TextView path) {
  return !path.empty() && ::rmdir(NativeName(path).c_str()) == 0;
}

bool NativeFileSystem::DeleteFile(TextView path) {
  return !path.empty() && ::unlink(NativeName(path).c_str()) == 0;
}

FileContent NativeFileSystem::ReadFile(TextView path) {
  if (path.empty()) return {ReadStatus::Missing, {}};
  FileDescriptor file(::open(NativeName(path).c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) {
    return {errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed, {}};
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
    return {ReadStatus::Failed, {}};

  // One byte more than the file holds, so that the read that finds its end needs no
  // room of its own: growing a large buffer would copy it whole.
  std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() + 64 * 1024);  // the file grew
    const ssize_t count = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return {ReadStatus::Failed, {}};
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  bytes.resize(filled);
  return {ReadStatus::Read, Bytes(std::move(bytes))};
}

bool NativeFileSystem::WriteFile(TextView path, std::span<const std::string_view> pieces) {
  return !path.empty() && ReplaceFile(NativeName(path), FileDescriptor(-1), pieces);
}

bool NativeFileSystem::AppendFile(TextView path, std::span<const std::string_view> pieces) {
  if (path.empty()) return false;
  const std::string native = NativeName(path);
  FileDescriptor old(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
  if (!old.valid() && errno != ENOENT && errno != ENOTDIR) return false;
  struct stat status {};
  if (old.valid() && (::fstat(old.get(), &status) != 0 || !S_ISREG(status.st_mode))) return false;
  return ReplaceFile(native, old, pieces);
}

Text ProgramFolder() {
  std::array<char, PATH_MAX> buffer{};
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return Text();
  const std::string program(buffer.data(), static_cast<std::size_t>(length));
  return StoredFromUtf8(program.substr(0, program.rfind('/')));
}

}  // namespace veltrano::platform
