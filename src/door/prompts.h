// Pacing the screen: the press-ENTER prompts, the paging text viewer and
// the raw screen-file sender. All write to both sides.
#pragma once

#include <string_view>

#include "core/door.h"

namespace knowloft {

// Waits for ENTER; what was typed is not used.
void PressEnter(Door& door);
// The viewer's paging question; the key is left in InputResult.
void PressEnterOrExit(Door& door);
// Shows a text file 21 lines at a time (animated files in one piece).
void ShowTextFile(Door& door, std::string_view name);
// Sends a screen file byte for byte in 256-byte blocks (the last byte of
// the file is not sent).
void SendRawFile(Door& door, std::string_view name);

}  // namespace knowloft
