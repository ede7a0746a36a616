// knowloft-watch run as a sysop runs it: on a terminal of its own (a
// pseudo-terminal, 80x25, UTF-8), whose output is fed to a terminal emulator
// so that tests read the watcher's screen as the sysop sees it.
#pragma once

#include <sys/types.h>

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
    for (int i = 0; i < seconds * 20; ++i) {
      if (done()) return true;
      Pump(50);
    }
    return done();
  }
  void Send(const std::string& keys);
  void Kill(int signal_number);
  // The exit code, or -1 when it did not end in time (it is then killed) or
  // died from a signal.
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
