/*
 * Records the reason before showing anything, then beeps, tells both ends and holds the message
 * for three seconds before ending the program.
 */
#include "door/refusal.h"

#include "display/caller_notice.h"
#include "display/end_reason.h"
#include "display/pause.h"

namespace knowloft {

void RefuseStart(Door& door, const StartRefusal& refusal) {
  // A refusal without its own reason is recorded under its screen message.
  RecordEndReason(door, refusal.reason.empty() ? refusal.message : refusal.reason);
  LocalScreen& screen = door.platform.screen;
  screen.Beep();
  screen.Write("\r\n" + refusal.message + "\r\n");
  if (refusal.caller_reachable) TellCallerNotSetUp(door);
  DelaySeconds(door, 3);
  EndProgram(kExitStartRefused);
}

}  // namespace knowloft
