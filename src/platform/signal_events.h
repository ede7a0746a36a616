// The signals the door answers (SIGTERM from the BBS, SIGHUP from a terminal
// that went away, and every other signal that would end the process)
// turned into events: a handler only writes the signal's number into a
// pipe, and the door reads the pipe between its steps, where it may do real
// work. The input wait watches the pipe, so a signal ends the wait at once.
#pragma once

#include <string>
#include <vector>

namespace knowloft {

// True for the signals whose default would end the process and that a BBS,
// a sysop or the system may send to stop the door (SIGTERM, SIGINT,
// SIGQUIT, SIGUSR1, ...): each ends the call the way SIGTERM does. SIGHUP
// has its own meaning; faults (SIGSEGV, ...) and SIGKILL cannot be answered.
bool EndsTheCall(int signal_number);
// "SIGTERM" for SIGTERM, as a sysop reads it in the log.
std::string SignalName(int signal_number);

class SignalEvents {
 public:
  virtual ~SignalEvents() = default;
  // Readable while a signal is pending; -1 when there is nothing to watch.
  virtual int Fd() const = 0;
  // The signals that arrived since the last call, in order; never waits.
  virtual std::vector<int> TakePending() = 0;
  // True while a signal waits to be taken; costs no system call.
  virtual bool Pending() const = 0;
};

// The process's own signals. One per process: it installs the handlers for
// SIGHUP and every signal that ends the call when made, and puts the
// previous ones back when gone.
class ProcessSignalEvents : public SignalEvents {
 public:
  ProcessSignalEvents();
  ~ProcessSignalEvents() override;
  ProcessSignalEvents(const ProcessSignalEvents&) = delete;
  ProcessSignalEvents& operator=(const ProcessSignalEvents&) = delete;
  int Fd() const override { return read_fd_; }
  std::vector<int> TakePending() override;
  bool Pending() const override;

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
  bool Pending() const override { return !pending.empty(); }
  std::vector<int> pending;
};

}  // namespace knowloft
