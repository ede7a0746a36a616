#include "door/signal_handling.h"

#include <signal.h>

#include <string>

#include "display/sysop_log.h"
#include "door/exit.h"

namespace knowloft {

namespace {

bool CallersHangUp(const Door& door) {
  return door.caller.LocalMode == 0 && door.link.Port != nullptr &&
         door.link.Port->HangsUpWithSighup();
}

[[noreturn]] void EndCallFor(Door& door, const std::string& reason) {
  LogForSysop(door, SystemLog::Level::kNotice, reason);
  CarrierLost(door);
}

// The sysop's terminal is gone, not the caller: the call goes on without a
// local screen. In a call at the console the sysop was the caller.
void ConsoleGone(Door& door) {
  door.platform.console.TerminalGone();
  if (door.caller.LocalMode != 0) EndCallFor(door, "the console hung up during a local call");
  LogForSysop(door, SystemLog::Level::kNotice,
              "the sysop's console hung up; the call goes on without it");
}

}  // namespace

void HandlePendingSignals(Door& door) {
  for (int signal_number : door.platform.signals.TakePending()) {
    if (EndsTheCall(signal_number)) EndCallFor(door, "ended by " + SignalName(signal_number));
    if (signal_number != SIGHUP) continue;
    if (CallersHangUp(door)) EndCallFor(door, "the caller's terminal hung up (SIGHUP)");
    ConsoleGone(door);
  }
}

}  // namespace knowloft
