// Why the program ended without a goodbye, kept where the sysop of a
// headless node finds it: the system log, and the door's own log file.
#pragma once

#include <string>
#include <string_view>

#include "core/door.h"

namespace knowloft {

inline constexpr const char* kDoorLogName = "KNLFTERR.LOG";

// The door's own log: in the game directory (the working directory, when it
// holds SYSOP.CFG); when it does not, beside the door configuration file;
// with neither, in the working directory.
std::string DoorLogPath(const Door& door);

// The system log with the node, and one line of the door's log with the
// date, time and node. A door log that cannot be written is said in the
// system log.
void RecordEndReason(Door& door, std::string_view reason);

}  // namespace knowloft
