/*
 * Each output path tests its own flag, so one side can be skipped while the other is served.
 */
#include "display/both_screens.h"

#include "serial/com.h"

namespace knowloft {

void SendToCaller(Door& door, std::string_view bytes) {
  if (door.caller.LocalMode == 0) ComSendString(door.link, bytes);
}

void WriteLocal(Door& door, std::string_view text) {
  if (door.caller.LocalDisplay == kOn) door.platform.screen.Write(text);
}

}  // namespace knowloft
