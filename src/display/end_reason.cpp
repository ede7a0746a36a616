/*
 * Records why the program ended, first in the system log and then in a log file whose folder is
 * worked out afresh on each call.
 */
#include "display/end_reason.h"

#include <filesystem>

#include "core/game_file_names.h"
#include "display/sysop_log.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace knowloft {

std::string DoorLogPath(const Door& door) {
  const std::string& config = door.state.ConfigPath;
  if (FileExists(kSysopConfigName) || config.empty() || !FileExists(config)) return kDoorLogName;
  // A resolved configuration path of /bbs/door.cfg gives /bbs/KNLFTERR.LOG.
  std::filesystem::path beside = std::filesystem::path(ResolvePath(config)).parent_path();
  return (beside / kDoorLogName).string();
}

void RecordEndReason(Door& door, std::string_view reason) {
  // Goes first, so the reason is kept even when the append below fails.
  LogForSysop(door, SystemLog::Level::kError, reason);
  const std::string path = DoorLogPath(door);
  Clock& clock = door.platform.clock;
  try {
    AppendToFile(path, DateText(clock) + " " + ClockText(clock) + " node " +
                           std::to_string(door.caller.NodeNumber) + ": " + std::string(reason) +
                           "\r\n");
  } catch (const RunTimeFailure& failure) {
    // Not rethrown: ErrorTrap calls this before its banner, the caller's notice and EndProgram,
    // and must still reach them.
    LogForSysop(door, SystemLog::Level::kError,
                "the door's log " + FullPath(path) + " could not be written: " + failure.what());
  }
}

}  // namespace knowloft
