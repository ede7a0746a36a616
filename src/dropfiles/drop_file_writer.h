// The exit's write-back: gives the caller's data back to the BBS in the
// drop file that was read at start-up, by DropFileType.
#pragma once

#include "core/door.h"

namespace knowloft {

// Writes the drop file of DropFileType. False when the kind has no writer
// here (0, unknown kinds and the kinds whose writers are not built), so
// that the exit can report it; the kinds that take nothing back (5, 9)
// give true. File errors throw RunTimeFailure.
bool WriteDropFile(Door& door);

}  // namespace knowloft
