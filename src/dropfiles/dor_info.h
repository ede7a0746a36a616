// DORINFOx.DEF, the 12- or 13-line drop file whose name carries the node
// number: the reader fills the caller record from it, and the writer gives
// the record back in the same layout.
#pragma once

#include <string_view>

#include "core/door.h"
#include "platform/error_locations.h"

namespace knowloft {

// Reads DropFilePath as DORINFOx.DEF; DropFileType becomes 6. Ends the
// program through the error trap when the file is missing.
void ReadDorInfo(Door& door);
// Writes the caller record to DropFilePath as DORINFOx.DEF: 12 lines, and
// line 13 when the file had something on it.
void WriteDorInfo(Door& door);
// The node number the name gives by the x of DORINFOx.DEF (in any letter
// case): 1 to 9 as written; nodes 10 and up as letters
// from A for 10 (Synchronet's names) or 0 for 10 (ENiGMA's); 1 for none.
int16_t NodeNumberOfDorInfo(std::string_view path);

}  // namespace knowloft
