// USERINFO.DAT, the 19-line drop file that comes with a DOOR.SYS in the same
// directory: read after that DOOR.SYS, its lines take the place of what the
// DOOR.SYS gave, and only USERINFO.DAT is written back.
#pragma once

#include <string>

#include "core/door.h"
#include "platform/error_locations.h"

namespace knowloft {

// Reads DropFilePath as USERINFO.DAT; DropFileType becomes 8. Ends the
// program through the error trap when the file is missing.
void ReadUserInfo(Door& door);
// Writes the caller record to DropFilePath as USERINFO.DAT, all 19 lines.
void WriteUserInfo(Door& door);
// The DOOR.SYS that goes with the USERINFO.DAT at `path`, in the same
// directory.
std::string DoorSysBesideUserInfo(const std::string& path);

}  // namespace knowloft
