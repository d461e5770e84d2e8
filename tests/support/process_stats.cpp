// The process's open files and memory, as each system tells them.
#include "support/process_stats.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
#else
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#endif

namespace pregao {

#if defined(_WIN32)

std::size_t OpenFiles() {
  // Starts at 0, which is what comes back if the call fails, since its result is not checked.
  DWORD handles = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &handles);
  return handles;
}

namespace {
PROCESS_MEMORY_COUNTERS Counters() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return counters;
}
}  // namespace

long ResidentKb() {
  // The counter is in bytes; the division drops any part of a kB, so 2047 bytes give 1.
  return static_cast<long>(Counters().WorkingSetSize / 1024);
}

long PeakKb() {
  return static_cast<long>(Counters().PeakWorkingSetSize / 1024);
}

#else

std::size_t OpenFiles() {
  std::size_t n = 0;
  // Listing the folder itself holds a descriptor open, so the count includes that one; it cancels
  // out when two counts are compared.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++n;
  }
  return n;
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // Searching back from position 0 matches only at the line's start. The 6 skips the label, and
    // strtol passes the blanks and stops at the unit: "VmRSS:  5120 kB" gives 5120.
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  // No such line, or a status file that could not be opened.
  return -1;
}

long PeakKb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

#endif

}  // namespace pregao
