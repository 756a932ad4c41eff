#pragma once

// A disk that fills up, for the files the program writes (full_disk.h is the
// local database's): while one lives, no regular file of the process can grow
// past `room` bytes, as on a file system with that much room left. It is the
// process's file size limit (RLIMIT_FSIZE): a write past it fails (EFBIG, "File
// too large", which the program takes as no room left), whether it comes from
// a write, from Qt flushing its buffer or from a library writing to a path.
// The signal the limit raises (SIGXFSZ) is ignored meanwhile. It covers every
// file of the process, the local database's too: keep it around the write
// under test.
//
//   { testing_support::FullFiles full;         // nothing more fits
//     ... write ... }                          // room again
//   testing_support::FullFiles full(4096);     // 4 KiB fit, then the disk is full

#include <sys/resource.h>

#include <csignal>

namespace testing_support {

class FullFiles {
public:
  explicit FullFiles(rlim_t room = 0) {
    previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = room;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullFiles() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
  }
  FullFiles(const FullFiles&) = delete;
  FullFiles& operator=(const FullFiles&) = delete;

private:
  rlimit previous_{};
  void (*previousSignal_)(int) = nullptr;
};

}  // namespace testing_support
