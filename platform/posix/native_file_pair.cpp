#include "platform/posix/native_file_pair.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/native_io.h"
#include "platform/posix/native_names.h"

namespace veltrano::platform {
namespace {

// Whether `file` begins with all of `prefix`'s bytes. Positioned reads leave both
// files where they are.
bool BeginsWith(int file, int prefix, off_t prefixSize) {
  std::vector<char> wanted(64 * 1024), found(64 * 1024);
  for (off_t at = 0; at < prefixSize;) {
    const ssize_t count = ::pread(prefix, wanted.data(), wanted.size(), at);
    if (count <= 0) return false;
    const auto length = static_cast<std::size_t>(count);
    for (std::size_t got = 0; got < length;) {
      const ssize_t more = ::pread(file, found.data() + got, length - got, at + got);
      if (more <= 0) return false;
      got += static_cast<std::size_t>(more);
    }
    if (!std::equal(wanted.begin(), wanted.begin() + count, found.begin())) return false;
    at += count;
  }
  return true;
}

// Without blocking: opening a FIFO for reading would wait for a writer. A regular file
// ignores the flag.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;

// A link that leads out of `folder` is refused (EXDEV); before Linux 5.6 every link.
// Most names are no link, and a plain open of them costs less.
int OpenWithinFolder(int folder, const char* name) {
  const int plain = ::openat(folder, name, kReadFlags | O_NOFOLLOW);
  if (plain >= 0 || errno != ELOOP) return plain;
  open_how how{};
  how.flags = kReadFlags;
  how.resolve = RESOLVE_BENEATH;
  const long fd = ::syscall(SYS_openat2, folder, name, &how, sizeof how);
  if (fd < 0 && errno == ENOSYS) errno = ELOOP;
  return static_cast<int>(fd);
}

}  // namespace

FilePair::FilePair(int folder, TextView name, Links links) : folder_(folder) {
  proper_.name = NativeName(name);
  // The Windows one first: an append that joins them meanwhile leaves a UTF-8 one that
  // begins with it, never a UTF-8 one opened before it and a Windows one gone after.
  if (const std::optional<std::string> windows = WindowsName(name)) {
    windows_.name = *windows;
    if (!Open(windows_, links)) return;
  }
  if (!Open(proper_, links) || !proper_.file.valid() || !windows_.file.valid()) return;
  windowsJoined_ = windows_.status.st_size <= proper_.status.st_size &&
                   BeginsWith(proper_.file.get(), windows_.file.get(), windows_.status.st_size);
}

bool FilePair::Open(Part& part, Links links) {
  part.file = FileDescriptor(links == Links::WithinFolder
                                 ? OpenWithinFolder(folder_, part.name.c_str())
                                 : ::openat(folder_, part.name.c_str(), kReadFlags));
  if (!part.file.valid()) {
    failed_ = errno != ENOENT;
    return !failed_;
  }
  failed_ = ::fstat(part.file.get(), &part.status) != 0 || !S_ISREG(part.status.st_mode);
  return !failed_;
}

bool FilePair::readOnly() const {
  for (const Part* part : {&proper_, &windows_}) {
    if (!part->file.valid()) continue;
    // Root may write anything, so the permission bits themselves say "read-only".
    if ((part->status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        ::faccessat(folder_, part->name.c_str(), W_OK, 0) != 0) {
      return true;
    }
  }
  return false;
}

const struct stat& FilePair::status() const {
  return proper_.file.valid() ? proper_.status : windows_.status;
}

std::vector<const FilePair::Part*> FilePair::Sources() const {
  std::vector<const Part*> sources;
  if (windows_.file.valid() && !windowsJoined_) sources.push_back(&windows_);
  if (proper_.file.valid()) sources.push_back(&proper_);
  return sources;
}

std::size_t FilePair::size() const {
  std::size_t size = 0;
  for (const Part* part : Sources()) size += static_cast<std::size_t>(part->status.st_size);
  return size;
}

bool FilePair::CopyTo(int to) const {
  for (const Part* part : Sources()) {
    if (!CopyRest(part->file.get(), to)) return false;
  }
  return true;
}

ReadStatus FilePair::ReadInto(std::string& bytes, std::size_t& filled, std::size_t limit) const {
  for (const Part* part : Sources()) {
    if (const ReadStatus status = ReadRest(part->file.get(), bytes, filled, limit);
        status != ReadStatus::Read) {
      return status;
    }
  }
  return ReadStatus::Read;
}

ssize_t FilePair::ReadNext(std::span<char> into) {
  const std::vector<const Part*> sources = Sources();
  while (nextSource_ < sources.size()) {
    const ssize_t count = ::read(sources[nextSource_]->file.get(), into.data(), into.size());
    if (count < 0 && errno == EINTR) continue;
    if (count != 0 || into.empty()) return count;
    ++nextSource_;
  }
  return 0;
}

void FilePair::RemoveWindowsFile() const {
  if (windows_.file.valid()) ::unlinkat(folder_, windows_.name.c_str(), 0);
}

}  // namespace veltrano::platform
