// knowloft-watch NODE: the node's local screen in the sysop's terminal,
// drawn by the door's own console code, and the sysop's keys sent back.
#pragma once

#include <string>

namespace knowloft::watch {

// Runs until the sysop detaches, the terminal goes or the call ends; the
// exit code (0 detached or call ended, 1 could not watch).
int WatchNode(const std::string& folder, int node);

}  // namespace knowloft::watch
