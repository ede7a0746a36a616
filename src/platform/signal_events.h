// The signals the door answers (SIGTERM from the BBS, SIGHUP from a terminal
// that went away) turned into events: a handler only writes the signal's
// number into a pipe, and the door reads the pipe between its steps, where
// it may do real work. The input wait watches the pipe, so a signal ends the
// wait at once.
#pragma once

#include <vector>

namespace knowloft {

class SignalEvents {
 public:
  virtual ~SignalEvents() = default;
  // Readable while a signal is pending; -1 when there is nothing to watch.
  virtual int Fd() const = 0;
  // The signals that arrived since the last call, in order; never waits.
  virtual std::vector<int> TakePending() = 0;
};

// The process's own signals. One per process: it installs the handlers for
// SIGTERM and SIGHUP when made and puts the previous ones back when gone.
class ProcessSignalEvents : public SignalEvents {
 public:
  ProcessSignalEvents();
  ~ProcessSignalEvents() override;
  ProcessSignalEvents(const ProcessSignalEvents&) = delete;
  ProcessSignalEvents& operator=(const ProcessSignalEvents&) = delete;
  int Fd() const override { return read_fd_; }
  std::vector<int> TakePending() override;

 private:
  int read_fd_ = -1;
};

// Signals delivered by hand, for tests.
class QueuedSignalEvents : public SignalEvents {
 public:
  int Fd() const override { return -1; }
  std::vector<int> TakePending() override {
    std::vector<int> taken;
    taken.swap(pending);
    return taken;
  }
  std::vector<int> pending;
};

}  // namespace knowloft
