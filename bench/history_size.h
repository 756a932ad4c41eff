#pragma once
// The history a benchmark runs over: "--history=N" orders on its command line
// (200,000 when not given), taken out of the arguments before the benchmark
// library reads them. The figures at 20,000 and at 200,000 side by side show
// whether a path stays flat as the history grows.

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace bench_support {

inline std::int64_t& historySlot() {
  static std::int64_t orders = 200'000;
  return orders;
}

// The number of orders of the history.
inline std::int64_t historySize() { return historySlot(); }

// Reads and removes "--history=N" from the arguments.
inline void takeHistoryArgument(int& argc, char** argv) {
  constexpr const char* kFlag = "--history=";
  const std::size_t flagLength = std::strlen(kFlag);
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strncmp(argv[i], kFlag, flagLength) == 0) {
      const long long n = std::atoll(argv[i] + flagLength);
      if (n > 0) historySlot() = n;
      continue;
    }
    argv[kept++] = argv[i];
  }
  argc = kept;
}

}  // namespace bench_support
