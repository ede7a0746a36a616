// Clearing both screens: the whole text area, or one line from a column on.
// The caller gets the ANSI sequences (a form feed without ANSI); the local
// screen gets the same, and the status rows are drawn again.
#pragma once

#include "core/door.h"

namespace knowloft {

// Clears both screens to background `bg` (folded into 0..7 in place);
// CursorRow and CursorCol become 1; redraws the status rows.
void ClearScreen(Door& door, int& bg);
void ClearScreen(Door& door);  // background 0
// Clears from (row, col) to the end of the line on both screens; nothing
// unless row is 1..23 and col 1..80.
void ClearToEol(Door& door, int row, int col, int bg = 0);

}  // namespace knowloft
