#include "platform/native_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <new>
#include <string>
#include <utility>

#include "platform/file_descriptor.h"
#include "platform/native_locked_folder.h"
#include "platform/native_names.h"
#include "platform/native_tree_deletion.h"
#include "platform/stored_text.h"

namespace veltrano::platform {

bool NativeFileSystem::IsPlainName(TextView name) {
  return IsPlainNativeName(name);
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

void NativeFileSystem::DeleteTree(TextView path) {
  const std::string native = NativeName(path);
  const std::size_t slash = native.rfind('/');
  if (slash == std::string::npos) return;
  const FileDescriptor parent(::open(slash == 0 ? "/" : native.substr(0, slash).c_str(),
                                     O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (parent.valid()) DeleteTreeAt(parent.get(), native.substr(slash + 1), afterListingForDeletion_);
}

FileContent NativeFileSystem::ReadFile(TextView path, std::size_t sizeLimit) {
  if (path.empty()) return {ReadStatus::Missing, {}};
  // Without blocking: opening a FIFO for reading would wait for a writer. A regular
  // file ignores the flag.
  FileDescriptor file(::open(NativeName(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid()) {
    return {errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed, {}};
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
    return {ReadStatus::Failed, {}};
  const auto size = static_cast<std::size_t>(status.st_size);
  if (size > sizeLimit) return {ReadStatus::TooLarge, {}};

  try {
    // One byte more than the file holds, so that the read that finds its end needs no
    // room of its own: growing a large buffer would copy it whole.
    std::string bytes(size + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
      if (filled == bytes.size()) {  // the file grew meanwhile
        if (filled > sizeLimit) return {ReadStatus::TooLarge, {}};
        bytes.resize(bytes.size() + 64 * 1024);
      }
      const ssize_t count = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) return {ReadStatus::Failed, {}};
      if (count == 0) break;
      filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return {ReadStatus::Read, Bytes(std::move(bytes))};
  } catch (const std::bad_alloc&) {
    return {ReadStatus::TooLarge, {}};
  }
}

std::unique_ptr<LockedFolder> NativeFileSystem::LockFolder(TextView folder, TextView lockName) {
  if (folder.empty()) return nullptr;
  return NativeLockedFolder::Lock(NativeName(folder), NativeName(lockName));
}

Text ProgramFolder() {
  std::array<char, PATH_MAX> buffer{};
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return Text();
  const std::string program(buffer.data(), static_cast<std::size_t>(length));
  return StoredFromUtf8(program.substr(0, program.rfind('/')));
}

}  // namespace veltrano::platform
