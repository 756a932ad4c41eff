#pragma once

#include <optional>

namespace mezalo {

// While one lives, the top of the C library's heap stays with the process.
// Each order or line the import stores runs the tables' triggers, which open
// and close a temporary b-tree: its page cache (about 100 KiB) is taken from
// the top of the heap and freed when the statement ends. Under the C
// library's trim threshold (128 KiB at the start) each free handed that top
// back to the system and the next row took it again, page by page (thousands
// of brk calls a second, a fifth of the storing thread's time spent in the
// kernel mapping and zeroing pages). The threshold is raised (mallopt
// M_TRIM_THRESHOLD, kKeptBytes) for the life of the first of them alive, and
// set back when the last ends: to what the program had set before, or to the
// library's starting value (glibc offers no way to read its threshold or to
// hand the choice back to its own sliding rule once one is set). The import
// holds one while it stores (InstallationProcess); its floor in the
// benchmark holds one around its inserts, so that both run under the same
// setting and neither leaves it to what runs after. Made and ended on one
// thread (the application's).
class HeapTopKept {
public:
  static constexpr int kKeptBytes = 32 << 20;
  static constexpr int kLibraryBytes = 128 << 10;

  HeapTopKept();
  ~HeapTopKept();
  HeapTopKept(const HeapTopKept&) = delete;
  HeapTopKept& operator=(const HeapTopKept&) = delete;

  // The trim threshold the program has set and runs under now; none before
  // it set one (the library's own rule).
  static std::optional<int> trimThreshold() { return set_; }

private:
  static void setTrimThreshold(int bytes);
  static inline int depth_ = 0;
  static inline std::optional<int> set_;
  static inline std::optional<int> before_;
};

}  // namespace mezalo
