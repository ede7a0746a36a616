// The door configuration file: four lines naming the drop file (with the
// BBS's environment tokens), the BBS and the sysop.
#pragma once

#include <string>
#include <string_view>

#include "core/door.h"
#include "platform/environment.h"
#include "platform/error_locations.h"

namespace knowloft {

// Reads ConfigPath into DropFilePath (as configured, tokens expanded),
// BbsName and the sysop's names. A missing file or one of fewer than four
// lines throws RunTimeFailure.
void ReadDoorConfiguration(Door& door);

// GTUSER.BBS names no port and no node: lines 5 and 6 of the
// configuration file give them (ComPortName, ComPort, NodeNumber), each
// read only when the file has it (none without a ConfigPath); a ComPort or
// NodeNumber below 1 becomes 1.
void ReadGtUserPortLines(Door& door);

// Replaces the first "%PCBDRIVE%", "%PCBDIR%", "%PCBNODE%" and "%WCNODEID%"
// of `path` (in any letter case), in that order, by the variable of that
// name (empty when unset).
std::string ExpandDropPathTokens(std::string_view path, const Environment& env);

}  // namespace knowloft
