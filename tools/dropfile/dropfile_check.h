// The sysop's check of a drop file: which kind the door takes it for, every
// caller-record field it reads from it, what is odd about it, and what the
// door would write back at exit, all without starting a call. A file the
// door would end on is named with the message and error the door gives.
#pragma once

#include <string>

#include "platform/environment.h"

namespace knowloft {

inline constexpr int kCheckPlays = 0;  // the door would run the call
inline constexpr int kCheckEnds = 1;   // the door would end on this set-up
inline constexpr int kCheckUsage = 2;

struct DropFileCheck {
  std::string report;
  int exit_code = kCheckPlays;
};

// Checks the drop file that `path` names, as line 1 of the door
// configuration file would name it (any letter case, the BBS's tokens).
DropFileCheck CheckDropFilePath(const std::string& path, Environment& env);
// Checks the drop file of the door configuration file at `config_path`,
// with what that file adds (the BBS and sysop names, GTUSER.BBS's port and
// node).
DropFileCheck CheckDoorConfiguration(const std::string& config_path, Environment& env);

}  // namespace knowloft
