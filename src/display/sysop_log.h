// Messages for the sysop that must outlast the screen: written to the system
// log with the node they come from, so that a sysop running several nodes
// can tell them apart.
#pragma once

#include <string_view>

#include "core/door.h"
#include "platform/system_log.h"

namespace knowloft {

// "node <NodeNumber>: <message>" in the system log.
void LogForSysop(Door& door, SystemLog::Level level, std::string_view message);

}  // namespace knowloft
