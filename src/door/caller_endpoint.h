// Where the caller is when the drop file says so itself (DOOR32.SYS): the
// port opens on that endpoint unless the sysop's KNOWLOFT_COM<n> names
// another, and a caller on the door's own stdio has the terminal to itself.
#pragma once

#include "core/door.h"

namespace knowloft {

// Hands CallerEndpoint to the port provider for ComPort; when the endpoint
// that port then opens on is stdio, the console gives the terminal up and
// the log writes nothing more to it.
// Nothing when the drop file named no endpoint.
void UseDropFileEndpoint(Door& door);

// Throws a StartRefusal, with nothing to be written to that endpoint, when
// the endpoint of ComPort cannot be the caller's line: a handle the BBS
// did not hand over, or one that is neither a socket nor a terminal (a
// stale DOOR32.SYS handle may name the door's own signal descriptor).
void CheckCallerEndpoint(const Door& door);

}  // namespace knowloft
