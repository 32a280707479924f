#pragma once

// The peak of this process's resident memory, which the benchmarks report beside their
// times.

#include <fstream>
#include <string>

// In kilobytes; -1 where the system does not tell.
inline long PeakKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}
