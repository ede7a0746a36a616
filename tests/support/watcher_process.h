// knowloft-watch run as a sysop runs it: on a terminal of its own (a
// pseudo-terminal, 80x25, UTF-8), whose output is fed to a terminal emulator
// so that tests read the watcher's screen as the sysop sees it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/caller_terminal.h"

namespace knowloft::testing {

class WatcherProcess {
 public:
  // Runs `binary` with `args`; with `as_nobody` as the user nobody.
  WatcherProcess(const std::string& binary, const std::vector<std::string>& args,
                 bool as_nobody = false);
  ~WatcherProcess();
  WatcherProcess(const WatcherProcess&) = delete;
  WatcherProcess& operator=(const WatcherProcess&) = delete;

  // Reads what the watcher drew for up to `ms`.
  void Pump(int ms);
  // Pumps until `done()` holds; false when `seconds` pass first.
  template <typename Done>
  bool PumpUntil(Done done, int seconds = 20) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Pump(50);
    }
    return true;
  }
  void Send(const std::string& keys);
  void Kill(int signal_number);
  // The exit code, 128 + the signal's number when a signal ended it, or -1
  // when it did not end in time (it is then killed).
  int Wait(int seconds = 10);
  const CallerTerminal& screen() const { return screen_; }
  // Everything it wrote, the terminal's codes included.
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  CallerTerminal screen_{25, 80, true};
  std::string output_;
};

}  // namespace knowloft::testing
