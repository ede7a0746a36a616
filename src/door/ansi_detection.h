// Finding out what the caller's terminal takes: ANSI screen control, and
// code page 437 or UTF-8. Asked once at start-up, before the caller is shown
// anything.
#pragma once

#include "core/door.h"

namespace knowloft {

// Asks the caller's terminal for its cursor position (twice at most, each
// time waiting until the answer is complete or 2 seconds have passed). An
// answer sets AnsiMode to -1 and, unless the sysop set the character set,
// tells a UTF-8 terminal from a code page 437 one. A terminal that answers
// nothing leaves ANSI to the drop file: a caller the BBS knows to use
// graphics gets AnsiMode -1.
void DetectAnsi(Door& door);

}  // namespace knowloft
