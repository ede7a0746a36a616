// The sysop's controls from the local keyboard: time, level, console flags,
// shell, chat, local display on/off, and sending the caller back.
#pragma once

#include "core/door.h"
#include "display/saved_screen.h"

namespace knowloft {

// Acts on the local key in KeyCode (scan code * 256 for extended keys).
void DispatchSysopKey(Door& door);
void SysopShell(Door& door);
void SysopChat(Door& door);
// Redraws rows 1..23 of `cells` on both screens.
void ReplayScreen(Door& door, const SavedScreen& cells);

}  // namespace knowloft
