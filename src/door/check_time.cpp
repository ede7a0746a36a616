#include "door/check_time.h"

#include <string>

#include "display/display_text.h"
#include "display/pause.h"
#include "door/exit.h"
#include "door/signal_handling.h"
#include "door/startup.h"
#include "serial/com.h"

namespace knowloft {

namespace {

constexpr int16_t kDefaultKeyboardTimeout = 300;

// Seconds since the last key; a key before midnight still counts.
int32_t IdleSeconds(int32_t now, int32_t lastKeyTime) { return SecondsSince(lastKeyTime, now); }

// "5.0" for 300 seconds, "5.5" for 330, "5.08" for 305: the hundredths of a
// minute written as a decimal fraction.
std::string MinutesText(int32_t seconds) {
  int32_t whole = seconds / 60;
  int32_t hundredths = seconds % 60 * 100 / 60;
  std::string fraction = "0";
  if (hundredths != 0) {
    fraction = std::to_string(hundredths + 100).substr(1);
    if (fraction.back() == '0') fraction.pop_back();
  }
  return (whole < 0 ? "" : " ") + std::to_string(whole) + "." + fraction;
}

[[noreturn]] void KeyboardTimedOut(Door& door) {
  NewLines(door, 2);
  DisplayText(door,
              "Keyboard timeout after" + MinutesText(door.state.KeyboardTimeout) + " minutes . . .",
              {.fg = 12, .bell = 1, .newline = 1, .centre = 1});
  DelaySeconds(door, 3);
  ExitDoor(door, Goodbye::kSay);
}

[[noreturn]] void TimeExpired(Door& door) {
  NewLines(door, 1);
  DisplayText(door, "Sorry, but your time has expired!",
              {.fg = 12, .bell = 1, .newline = 1, .centre = 1});
  ExitDoor(door, Goodbye::kSay);
}

bool InResetWindow(int32_t idle) {
  return (idle >= 50 && idle <= 55) || (idle >= 110 && idle <= 115);
}

// Some lines and modems stop answering when nothing has moved for a while;
// resetting the port wakes them. The line keeps the door's raw modes
// throughout: handing the BBS's cooked modes back, even for the pause,
// would echo the caller's keys and let a Ctrl-C kill the door. A caller
// gone meanwhile ends the call as a carrier loss.
void ResetIdlePort(Door& door) {
  DisableCarrierLossEvent(door.link);
  ComResetLine(door.link);
  DelaySeconds(door, 2);
  if (ComCarrierLost(door.link)) CarrierLost(door);
  ArmCarrierLossEvent(door);
}

void CheckLimitsAfterIdle(Door& door, int32_t idle) {
  if (door.state.KeyboardTimeout < 60) door.state.KeyboardTimeout = kDefaultKeyboardTimeout;
  if (idle > door.state.KeyboardTimeout) KeyboardTimedOut(door);
  if (door.caller.TimeLeft < 2) TimeExpired(door);
}

}  // namespace

void CheckTimeLimits(Door& door, int32_t lastKeyTime) {
  CheckLimitsAfterIdle(door, IdleSeconds(SecondsOfDay(door.platform.clock), lastKeyTime));
}

void CheckTime(Door& door, int32_t& lastKeyTime) {
  HandlePendingSignals(door);
  // One reading of the clock for the pass: the limits and the port reset
  // see the same idle time.
  const int32_t now = SecondsOfDay(door.platform.clock);
  if (lastKeyTime < 1) lastKeyTime = now;
  const int32_t idle = IdleSeconds(now, lastKeyTime);
  CheckLimitsAfterIdle(door, idle);
  door.platform.screen.MoveCursor(door.screen.CursorRow, door.screen.CursorCol);
  // A call at the console has no port to reset.
  if (InResetWindow(idle) && door.caller.LocalMode == 0) ResetIdlePort(door);
}

}  // namespace knowloft
