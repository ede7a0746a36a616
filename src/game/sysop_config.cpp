/*
 * Copies the leading lines of the configuration into a fixed array after checking there are
 * enough.
 */
#include "game/sysop_config.h"

#include "platform/failure.h"
#include "platform/files.h"

namespace knowloft {

SysopConfig ReadSysopConfig(int count) {
  std::vector<std::string> lines = ReadTextLines(kSysopConfigName);
  if (lines.size() < static_cast<size_t>(count))
    ThrowFailure(kInputPastEnd, 0, std::string(kSysopConfigName) + " has too few lines");
  SysopConfig config;
  // With a count of 2 the other three stay empty; count must not exceed 5.
  for (int i = 0; i < count; ++i)
    config.lines[static_cast<size_t>(i)] = lines[static_cast<size_t>(i)];
  return config;
}

}  // namespace knowloft
