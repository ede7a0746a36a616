// SYSOP.CFG, the game's own configuration: five lines, the first two naming
// where the ANSI and the plain bulletin are copied at the end of a game.
#pragma once

#include <array>
#include <string>

#include "core/game_file_names.h"

namespace knowloft {

struct SysopConfig {
  std::array<std::string, 5> lines;
  const std::string& AnsiBulletinDestination() const { return lines[0]; }
  const std::string& PlainBulletinDestination() const { return lines[1]; }
};

// Reads the first `count` lines; a missing file or a shorter one is a
// run-time failure (Input Past End for missing lines).
SysopConfig ReadSysopConfig(int count = 5);

}  // namespace knowloft
