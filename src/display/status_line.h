// The sysop's two status rows (24 and 25 of the local screen) and the key
// legend shown in their place by the HOME key. Nothing here goes to the
// caller.
#pragma once

#include <cstdint>

#include "core/door.h"

namespace knowloft {

constexpr uint8_t kStatusBarAttribute = 0x70;  // black on white

// Recomputes TimeLeft and MinutesUsed; then, when LocalDisplay is -1, draws
// the status rows and clears HelpShown.
void ShowStatusLine(Door& door);
// Shows the key legend in place of the status rows, or takes it away.
void ToggleSysopHelp(Door& door);
// Paints rows 24 and 25 blank in the bar's colour (the window is left as set).
void BlankStatusRows(LocalScreen& screen);
// The time figures only (also used when nothing is drawn).
void RecomputeTimeFigures(Door& door);
// True for the PCBoard drop files (PCBOARD.SYS, USERS.SYS), whose sysop
// has the next-flag keys and sees the flag on the status row.
bool UsesPcboardFiles(const Door& door);

}  // namespace knowloft
