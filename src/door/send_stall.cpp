#include "door/send_stall.h"

#include "display/status_line.h"
#include "display/sysop_log.h"
#include "door/check_time.h"
#include "door/exit.h"
#include "door/signal_handling.h"
#include "platform/clock.h"

namespace knowloft {

void WatchStalledSend(Door& door, bool stall_begins) {
  const int32_t now = SecondsOfDay(door.platform.clock);
  if (stall_begins) door.state.SendStalledSince = now;
  // Before the first prompt no key time is kept yet: nothing is idle.
  const int32_t last_key = door.state.LastKeyTime > 0 ? door.state.LastKeyTime : now;
  // Whatever ends the call from here says goodbye into a line that takes
  // nothing: those texts are dropped rather than waited for.
  door.link.SendsAbandoned = true;
  // The send's wait watches only the line: look for signals here.
  if (door.platform.signals.Pending()) HandlePendingSignals(door);
  RecomputeTimeFigures(door);  // the status line is not redrawn while the send waits
  CheckTimeLimits(door, last_key);
  if (SecondsSince(door.state.SendStalledSince, now) >= kSendStallSeconds) {
    LogForSysop(door, SystemLog::Level::kNotice,
                "the caller took nothing sent for " + std::to_string(kSendStallSeconds) +
                    " seconds: taken as a lost carrier");
    CarrierLost(door);
  }
  door.link.SendsAbandoned = false;  // nothing ended the call: the send waits on
}

}  // namespace knowloft
