/*
 * Implements FileSystem on Linux with POSIX calls on paths turned native by ResolvedNativePath.
 * Reads open the path's parent folder first, then a FilePair in it, which joins a code page 936
 * file and its UTF-8 namesake into one content. Locking and tree deletion are handed to
 * NativeLockedFolder and DeleteTreeAt, and deletion gets the constructor's callback. Listing
 * converts each native name back to a stored one.
 */
#include "platform/native_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <string>
#include <utility>

#include "platform/native_io.h"
#include "platform/plain_names.h"
#include "platform/posix/file_descriptor.h"
#include "platform/posix/native_file_pair.h"
#include "platform/posix/native_locked_folder.h"
#include "platform/posix/native_names.h"
#include "platform/posix/native_tree_deletion.h"
#include "platform/stored_text.h"

namespace veltrano::platform {
namespace {

// A path's folder and its last name, split at the last separator. A stored text never
// holds the separator's byte inside a double-byte character.
std::pair<TextView, TextView> SplitName(TextView path) {
  // "a/b/c" gives ("a/b", "c"), "/x" gives ("/", "x"), and "x" gives (".", "x").
  const std::size_t separator = path.raw().rfind(kPathSeparator.view());
  if (separator == std::string_view::npos) return {Ascii("."), path};
  return {separator == 0 ? TextView(kPathSeparator) : path.Slice(0, separator),
          path.Slice(separator + 1)};
}

// `flags` O_PATH: a folder only to open its files from, which costs less to open.
FileDescriptor OpenFolder(TextView path, int flags = O_RDONLY) {
  return FileDescriptor(
      ::open(ResolvedNativePath(path).c_str(), flags | O_DIRECTORY | O_CLOEXEC));
}

// Missing when the folder is not there either.
ReadStatus FolderFailure() {
  // Reads errno, so it must be called straight after the failed open.
  return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
}

class NativeFileStream final : public FileStream {
 public:
  // folder_ is declared before file_, so it is moved in first, and file_ opens its parts from a
  // live descriptor. The stream keeps that folder open for as long as it lives, because FilePair
  // only holds the raw descriptor number.
  NativeFileStream(FileDescriptor folder, TextView name)
      : folder_(std::move(folder)), file_(folder_.get(), name, Links::WithinFolder) {}

  const FilePair& file() const { return file_; }

  std::optional<std::size_t> Read(std::span<char> into) override {
    const ssize_t count = file_.ReadNext(into);
    if (count < 0) return std::nullopt;
    return static_cast<std::size_t>(count);
  }

 private:
  FileDescriptor folder_;
  FilePair file_;
};

}  // namespace

bool NativeFileSystem::IsPlainName(TextView name) {
  return IsPlainFileName(name);
}

EntryKind NativeFileSystem::Kind(TextView path) {
  struct stat status {};
  // lstat does not follow a final link, so a link to a folder is reported as Link, not Folder.
  if (path.empty() || ::lstat(ResolvedNativePath(path).c_str(), &status) != 0)
    return EntryKind::Missing;
  if (S_ISLNK(status.st_mode)) return EntryKind::Link;
  return S_ISDIR(status.st_mode) ? EntryKind::Folder : EntryKind::File;
}

bool NativeFileSystem::ListFolder(TextView folder,
                                  const std::function<void(const FolderEntry&)>& visit) {
  DIR* stream = folder.empty() ? nullptr : ::opendir(ResolvedNativePath(folder).c_str());
  if (stream == nullptr) return false;
  while (const dirent* entry = ::readdir(stream)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry found{StoredName(name)};
    unsigned char type = entry->d_type;
    // Some file systems leave d_type unknown. The entry is then examined without following links;
    // if that fails, it is treated as neither link nor folder.
    if (type == DT_UNKNOWN) {
      struct stat status {};
      if (::fstatat(::dirfd(stream), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
        type = S_ISLNK(status.st_mode) ? DT_LNK : S_ISDIR(status.st_mode) ? DT_DIR : DT_REG;
      }
    }
    found.isLink = type == DT_LNK;
    found.isFolder = type == DT_DIR;
    // For a link, isFolder tells whether its target is a folder; a broken link gives false.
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
  // Fails when the entry already exists or its parent is missing; the 0777 mode is narrowed by the
  // umask.
  return !path.empty() && ::mkdir(ResolvedNativePath(path).c_str(), 0777) == 0;
}

void NativeFileSystem::DeleteTree(TextView path) {
  const std::string native = ResolvedNativePath(path);
  const std::size_t slash = native.rfind('/');
  // "/a" gives parent "/" and name "a"; a resolved path without any '/' deletes nothing.
  if (slash == std::string::npos) return;
  const FileDescriptor parent(::open(slash == 0 ? "/" : native.substr(0, slash).c_str(),
                                     O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (parent.valid())
    DeleteTreeAt(parent.get(), native.substr(slash + 1), afterListingForDeletion_);
}

FileContent NativeFileSystem::ReadFile(TextView path, std::size_t sizeLimit) {
  if (path.empty()) return {ReadStatus::Missing, {}};
  const auto [folderPath, name] = SplitName(path);
  const FileDescriptor folder = OpenFolder(folderPath);
  if (!folder.valid()) return {FolderFailure(), {}};
  const FilePair file(folder.get(), name);
  if (file.failed()) return {ReadStatus::Failed, {}};
  if (!file.exists()) return {ReadStatus::Missing, {}};
  // The pair's combined size taken at opening is the expected length; ReadInto grows the buffer if
  // the files grew since then.
  return ReadWhole(file.size(), sizeLimit, [&](std::string& bytes, std::size_t& filled) {
    return file.ReadInto(bytes, filled, sizeLimit);
  });
}

OpenedFile NativeFileSystem::OpenFile(TextView path) {
  if (path.empty()) return {ReadStatus::Missing, nullptr};
  const auto [folderPath, name] = SplitName(path);
  // O_PATH is enough, since the folder is only the base for openat.
  FileDescriptor folder = OpenFolder(folderPath, O_PATH);
  if (!folder.valid()) return {FolderFailure(), nullptr};
  auto stream = std::make_unique<NativeFileStream>(std::move(folder), name);
  // failed is checked before exists, because a part that fails can leave the other part open.
  if (stream->file().failed()) return {ReadStatus::Failed, nullptr};
  if (!stream->file().exists()) return {ReadStatus::Missing, nullptr};
  return {ReadStatus::Read, std::move(stream)};
}

std::unique_ptr<LockedFolder> NativeFileSystem::LockFolder(TextView folder, TextView lockName) {
  if (folder.empty()) return nullptr;
  return NativeLockedFolder::Lock(ResolvedNativePath(folder), NativeName(lockName));
}

Text ProgramFolder() {
  std::array<char, PATH_MAX> buffer{};
  // readlink does not end the text with a zero byte and may cut the path at PATH_MAX - 1 bytes.
  // "/veltrano" gives rfind 0, so the folder is the empty text.
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return Text();
  const std::string program(buffer.data(), static_cast<std::size_t>(length));
  return StoredFromUtf8(program.substr(0, program.rfind('/')));
}

}  // namespace veltrano::platform
