// PCBOARD.DAT, PCBoard's text configuration, as both PCBoard kinds use it:
// it names the user file, and it may ask for the sysop-next flag.
#pragma once

#include "core/door.h"

namespace knowloft {

// Sets PcbDatPath (the PCBDAT variable, else the file beside the drop file)
// and UsersFilePath (line 29); a blank sysop-next flag becomes "X" when line
// 78 holds -1. A missing file, or one of fewer than 119 lines, throws
// RunTimeFailure with `location`.
void ReadPcboardDat(Door& door, int location);

}  // namespace knowloft
