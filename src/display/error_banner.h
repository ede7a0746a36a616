// The big "ERROR!" banner the door puts on the sysop's screen when a call
// cannot start or its drop file cannot be written: local screen only.
#pragma once

#include <string_view>

#include "core/door.h"

namespace knowloft {

// Clears the local text window, beeps, draws "ERROR!" in block letters of
// "#" (blinking bright white on red) from row 8, column 20, and writes
// `message` at row 20, column 20 in colour `fg` on black. The caller sees
// nothing.
void ShowErrorBanner(Door& door, std::string_view message, int fg = 15);

}  // namespace knowloft
