#pragma once
// What the benchmarks read about their own process and the machine: resident
// and peak memory, CPU time, and the load average (the machine is shared:
// a figure is only worth its load).

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace bench_process {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when unreadable.
inline long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  return -1;
}

inline double mb(long kb) { return static_cast<double>(kb) / 1024.0; }

// Resets the peak (VmHWM) to the present resident size; returns that size in kB.
inline long resetPeak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
  return statusKb("VmRSS");
}

// CPU seconds of the calling thread.
inline double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Times the calling thread was switched out: waiting (for a lock, the disk,
// work) and preempted (its time was up, another thread ran).
struct Switches {
  long waited = 0, preempted = 0;
};
inline Switches threadSwitches() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return {u.ru_nvcsw, u.ru_nivcsw};
}

// CPU seconds (user and system) of the whole process, every thread.
inline double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// The one-minute load average; -1 when unknown.
inline double loadAverage() {
  double load[1] = {-1};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

}  // namespace bench_process
