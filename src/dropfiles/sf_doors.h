// SFDOORS.DAT, the 33-line drop file: the reader fills the caller record
// from it (the logon time given in seconds), and the writer gives the record
// back in the same layout.
#pragma once

#include "core/door.h"
#include "platform/error_locations.h"

namespace knowloft {

// Reads DropFilePath as SFDOORS.DAT; DropFileType becomes 7. Ends the
// program through the error trap when the file is missing.
void ReadSfDoors(Door& door);
// Writes the caller record to DropFilePath as SFDOORS.DAT: 32 lines, and
// line 33 when the file had something on it.
void WriteSfDoors(Door& door);

}  // namespace knowloft
