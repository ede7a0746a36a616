// CALLINFO.BBS, the 36-line drop file: the reader fills the caller record
// from it (the speed as a code, kept lines as read), and the writer gives
// the record back in the same layout, always 36 lines.
#pragma once

#include "core/door.h"
#include "platform/error_locations.h"

namespace knowloft {

// Reads DropFilePath as CALLINFO.BBS; DropFileType becomes 4. Ends the
// program through the error trap when the file is missing.
void ReadCallInfo(Door& door);
// Writes the caller record to DropFilePath as CALLINFO.BBS.
void WriteCallInfo(Door& door);

}  // namespace knowloft
