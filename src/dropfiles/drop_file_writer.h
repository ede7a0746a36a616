// The exit's write-back: gives the caller's data back to the BBS in the
// drop file that was read at start-up, by DropFileType.
#pragma once

#include "core/door.h"

namespace knowloft {

// Writes the drop file of DropFileType. False for a kind that is none of
// the drop files (0 when none was read), so that the exit can report it;
// the kinds the BBS takes nothing back from (5, 9, 11) give true. File
// errors throw RunTimeFailure.
bool WriteDropFile(Door& door);
// True for a kind whose drop file the BBS takes back at exit.
bool HasWriteBack(int16_t kind);

}  // namespace knowloft
