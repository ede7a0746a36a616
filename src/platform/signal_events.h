// The signals the door answers (SIGTERM from the BBS, SIGHUP from a terminal
// that went away, and every other signal that would end the process)
// turned into events: they are blocked and queue on a signal descriptor,
// which the door reads between its steps, where it may do real work. The
// waits watch the descriptor, so a signal ends a wait at once.
#pragma once

#include <signal.h>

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
  // The signals that arrived since the last call; never waits. It reads
  // only once a wait saw Fd() readable or Pending() found a signal, so the
  // steps between keys cost no system call.
  virtual std::vector<int> TakePending() = 0;
  // A wait that watched Fd() saw it readable.
  virtual void SawReadable() = 0;
  // True while a signal waits to be taken: one look at Fd(), for the
  // places that wait without watching it (a pause, a stalled send).
  virtual bool Pending() = 0;
};

// The process's own signals. One per process, made before any thread: it
// blocks SIGHUP and every signal that ends the call, and puts the signal
// mask back when gone. A program it starts must unblock them.
class ProcessSignalEvents : public SignalEvents {
 public:
  ProcessSignalEvents();
  ~ProcessSignalEvents() override;
  ProcessSignalEvents(const ProcessSignalEvents&) = delete;
  ProcessSignalEvents& operator=(const ProcessSignalEvents&) = delete;
  int Fd() const override { return fd_; }
  std::vector<int> TakePending() override;
  void SawReadable() override;
  bool Pending() override;

 private:
  int fd_ = -1;
  bool readable_ = false;
  sigset_t previous_mask_{};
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
  void SawReadable() override {}
  bool Pending() override { return !pending.empty(); }
  std::vector<int> pending;
};

}  // namespace knowloft
