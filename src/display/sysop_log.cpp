/*
 * Puts the caller's node number before a message and logs it at the given level.
 */
#include "display/sysop_log.h"

#include <string>

namespace knowloft {

void LogForSysop(Door& door, SystemLog::Level level, std::string_view message) {
  door.platform.log.Write(
      level, "node " + std::to_string(door.caller.NodeNumber) + ": " + std::string(message));
}

}  // namespace knowloft
