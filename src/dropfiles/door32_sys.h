// DOOR32.SYS, the 11-line drop file of today's BBS packages. Besides the
// caller it names where the caller is: the door's own stdio, an inherited
// socket or an inherited serial line. The BBS takes nothing back.
#pragma once

#include <string>

#include "core/door.h"
#include "platform/error_locations.h"

namespace knowloft {

// Reads DropFilePath as DOOR32.SYS; DropFileType becomes 11 and
// CallerEndpoint names the caller's endpoint on port 1. Ends the program
// through the error trap when the file is missing.
void ReadDoor32Sys(Door& door);

// The endpoint text (as KNOWLOFT_COM<n> takes it) for a comm type and
// handle: "stdio" for type 0 or handle -1, "fd:N" for a socket (type 2),
// the descriptor's device for a serial line (type 1); empty for anything
// else.
std::string Door32Endpoint(int32_t comm_type, int32_t handle);

}  // namespace knowloft
