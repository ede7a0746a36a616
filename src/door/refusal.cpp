#include "door/refusal.h"

#include "display/pause.h"
#include "display/sysop_log.h"

namespace knowloft {

void RefuseStart(Door& door, const StartRefusal& refusal) {
  LogForSysop(door, SystemLog::Level::kError,
              refusal.reason.empty() ? refusal.message : refusal.reason);
  LocalScreen& screen = door.platform.screen;
  screen.Beep();
  screen.Write("\r\n" + refusal.message + "\r\n");
  DelaySeconds(door, 3);
  throw ProgramEnd{kExitStartRefused};
}

}  // namespace knowloft
