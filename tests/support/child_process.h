#pragma once

// Work run in a child process, so that this one survives whatever it does: an abort, or
// more memory than the system gives.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <optional>

namespace veltrano::testing {

// A memory limit cannot be set beside the address sanitizer's shadow memory.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
inline constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// Limits the address space of this process to `room` bytes beyond what it holds now.
inline bool LimitAddressSpace(std::size_t room) {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  const rlimit limit{pages * ::sysconf(_SC_PAGESIZE) + room, RLIM_INFINITY};
  return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

struct ChildEnd {
  bool exited = false;  // normally, with the work's answer; not ended by a signal
  bool answer = false;
  long peakGrowthKiB = 0;  // how far the child's resident memory rose while it worked
};

// With `room`, the child's address space is limited to that much beyond what it holds.
inline ChildEnd RunInChild(const std::function<bool()>& work,
                           std::optional<std::size_t> room = std::nullopt) {
  int pipe[2];
  if (::pipe(pipe) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    if (room && !LimitAddressSpace(*room)) ::_exit(1);
    rusage start{};
    ::getrusage(RUSAGE_SELF, &start);
    // An exception that escapes the work ends the child as it would end the program,
    // instead of reaching the test framework's handler in the child.
    const bool answer = [&]() noexcept { return work(); }();
    rusage end{};
    ::getrusage(RUSAGE_SELF, &end);
    const long report[2] = {answer, end.ru_maxrss - start.ru_maxrss};
    ::_exit(::write(pipe[1], report, sizeof report) == sizeof report ? 0 : 1);
  }
  ::close(pipe[1]);
  long report[2] = {0, 0};
  const bool reported = child > 0 && ::read(pipe[0], report, sizeof report) == sizeof report;
  ::close(pipe[0]);
  int status = 0;
  const bool ended = child > 0 && ::waitpid(child, &status, 0) == child;
  return {reported && ended && WIFEXITED(status) && WEXITSTATUS(status) == 0, report[0] != 0,
          report[1]};
}

}  // namespace veltrano::testing
