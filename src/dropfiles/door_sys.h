// DOOR.SYS, the 52-line drop file: the reader fills the caller record from
// it (keeping the lines only the writer needs), and the writer gives the
// record back in the same layout, as 32, 33 or 52 lines.
#pragma once

#include "core/door.h"
#include "platform/error_locations.h"

namespace knowloft {

// Reads DropFilePath as DOOR.SYS; DropFileType becomes 3. Ends the program
// through the error trap when the file is missing. Numbers too wide for
// their fields are held at the fields' limits (dropfiles/number_lines.h).
void ReadDoorSys(Door& door);
// Writes the caller record to DropFilePath as DOOR.SYS, replacing the file
// whole.
void WriteDoorSys(Door& door);

}  // namespace knowloft
