// The destructive backspace on the local screen, as the input routine
// shows a deleted character to the sysop.
#pragma once

#include "core/door.h"

namespace knowloft {

// Moves the local cursor one cell back, blanks that cell and reports it.
void LocalBackspace(Door& door, int& rowOut, int& colOut);

}  // namespace knowloft
