// GTUSER.BBS, the one-line drop file of blank-separated fields. It is read
// only: the BBS takes nothing back from the door. The port and the node come
// from the door configuration file instead (door/door_config.h).
#pragma once

#include <cstdint>

#include "core/door.h"
#include "platform/error_locations.h"

namespace knowloft {

// Reads DropFilePath as GTUSER.BBS; DropFileType becomes 9. Ends the
// program through the error trap when the file is missing. A line with
// fewer fields than the layout leaves the missing ones empty.
void ReadGtUser(Door& door);
// The security level the line's first character stands for.
int32_t GtUserSecurityLevel(char first);

}  // namespace knowloft
