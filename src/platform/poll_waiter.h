// The door's one real wait: sleeps in poll() until the sysop's keyboard or
// the caller's line has something, or the clock reaches its next whole
// second, so an idle door uses no CPU and its checks still run every second.
#pragma once

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/platform.h"

namespace knowloft {

class PollWaiter : public Waiter {
 public:
  // Both must outlive the waiter.
  PollWaiter(Clock& clock, Console& console) : clock_(clock), console_(console) {}
  // Also returns early when a signal arrives; a failure of poll() itself
  // is thrown as the run-time failure for its errno.
  void WaitForActivity(SerialPort* port) override;

 private:
  Clock& clock_;
  Console& console_;
};

}  // namespace knowloft
