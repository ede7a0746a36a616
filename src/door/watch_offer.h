// A door without a terminal of its own offers its sysop side to sysops who
// attach with knowloft-watch: the node's socket goes in the runtime
// directory ($KNOWLOFT_RUNTIME_DIR, else systemd's $RUNTIME_DIRECTORY, else
// /run/knowloft when it exists, else beside the drop file).
#pragma once

#include <string>

#include "core/door.h"

namespace knowloft {

std::string WatchDirectory(const Door& door);
// Node, caller, board, category, minutes left and seconds idle, separated
// by tabs: the door's line in the sysop's list of nodes.
std::string DescribeCall(Door& door);
void OfferToWatchers(Door& door);

}  // namespace knowloft
