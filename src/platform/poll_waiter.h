// The door's one real wait: sleeps in poll() until the sysop's keyboard or
// the caller's line has something, or the clock reaches its next whole
// second, so an idle door uses no CPU and its checks still run every second.
#pragma once

#include <poll.h>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "platform/signal_events.h"

namespace knowloft {

class PollWaiter : public Waiter {
 public:
  // All must outlive the waiter.
  PollWaiter(Clock& clock, Console& console, SignalEvents& signals)
      : clock_(clock), console_(console), signals_(signals) {}
  // Also returns early when a signal arrives. A console whose terminal has
  // gone (hung up, end of input) is told so, so that it is not watched again
  // and the wait does not turn into a busy loop. A failure of poll() itself
  // is thrown as the run-time failure for its errno.
  void WaitForActivity(SerialPort* port) override;
  // A signal cuts the wait short; a failure of poll() is thrown as above.
  void WaitForCaller(SerialPort* port, int max_ms) override;

 private:
  // Tells the signal events when their descriptor, in `watched` at
  // `signal_slot` (unwatched when not below `count`), became readable.
  void NoteSignals(const pollfd* watched, nfds_t signal_slot, nfds_t count);

  Clock& clock_;
  Console& console_;
  SignalEvents& signals_;
};

}  // namespace knowloft
