#pragma once

// A mount namespace of a test's child process's own, so that what the child mounts never
// outlives it nor reaches another process. Root unshares one at once; another user first
// enters a user namespace of its own in which it is root, its user and group mapped to
// 0, as `unshare --map-root-user` does: there it may mount a tmpfs or bind a folder.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

namespace veltrano::testing {

inline bool WriteWhole(const char* path, const std::string& text) {
  const int file = ::open(path, O_WRONLY | O_CLOEXEC);
  if (file < 0) return false;
  const bool written = ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(file) == 0 && written;
}

// True once the calling process, which must have one thread, has a mount namespace of its
// own from which no mount propagates.
inline bool EnterOwnMountNamespace() {
  if (::unshare(CLONE_NEWNS) != 0) {
    const std::string user = std::to_string(::geteuid());
    const std::string group = std::to_string(::getegid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
        !WriteWhole("/proc/self/setgroups", "deny") ||
        !WriteWhole("/proc/self/uid_map", "0 " + user + " 1") ||
        !WriteWhole("/proc/self/gid_map", "0 " + group + " 1")) {
      return false;
    }
  }
  return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace veltrano::testing
