#pragma once

// A process stopped while one lives (SIGSTOP), and let go on after (SIGCONT):
// a service that is there, holds its name, and answers nothing.
//
//   testing_support::StoppedProcess stopped(pid);

#include <signal.h>
#include <sys/types.h>

#include <cstdlib>

namespace testing_support {

class StoppedProcess {
public:
  explicit StoppedProcess(pid_t pid) : pid_(pid) {
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
  }
  ~StoppedProcess() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
  }
  StoppedProcess(const StoppedProcess&) = delete;
  StoppedProcess& operator=(const StoppedProcess&) = delete;

private:
  pid_t pid_;
};

// The Secret Service's process in the keyring session of
// tests/tools/with_keyring.sh; 0 outside one.
inline pid_t secretServiceProcess() {
  const char* text = std::getenv("MEZALO_TEST_SECRET_SERVICE_PID");
  return text ? static_cast<pid_t>(std::atol(text)) : 0;
}

}  // namespace testing_support
