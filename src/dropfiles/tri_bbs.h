// TRIBBS.SYS, the 18-line drop file whose lines keep their blanks: the
// reader fills the caller record from it (the sysop's name included), and
// the writer gives the record back in the same layout.
#pragma once

#include "core/door.h"
#include "platform/error_locations.h"

namespace knowloft {

// Reads DropFilePath as TRIBBS.SYS; DropFileType becomes 10. Ends the
// program through the error trap when the file is missing.
void ReadTriBbs(Door& door);
// Writes the caller record to DropFilePath as TRIBBS.SYS, all 18 lines.
void WriteTriBbs(Door& door);

}  // namespace knowloft
