#include "door/door_config.h"

#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

std::string ExpandDropPathTokens(std::string_view path, const Environment& env) {
  static constexpr std::string_view kVariables[] = {"PCBDRIVE", "PCBDIR", "PCBNODE", "WCNODEID"};
  std::string expanded(path);
  for (std::string_view name : kVariables) {
    std::string token = "%" + std::string(name) + "%";
    // The tokens are found in any letter case; the rest stays as written.
    size_t at = ToUpper(expanded).find(token);
    if (at != std::string::npos) expanded.replace(at, token.size(), env.GetOr(std::string(name)));
  }
  return expanded;
}

void ReadDoorConfiguration(Door& door) {
  std::vector<std::string> lines = ReadTextLines(door.state.ConfigPath, kDoorConfigLocation);
  if (lines.size() < 4)
    ThrowFailure(kInputPastEnd, kDoorConfigLocation,
                 "the door configuration file " + FullPath(door.state.ConfigPath) +
                     " has fewer than 4 lines");
  CallerRecord& c = door.caller;
  // Kept as the sysop wrote it: the logs name the file as configured, and
  // the kind is told from the name whatever its letter case.
  c.DropFilePath = ExpandDropPathTokens(Trim(lines[0]), door.platform.env);
  c.BbsName = Trim(lines[1]);
  c.SysopFirstName = Trim(lines[2]);
  c.SysopLastName = Trim(lines[3]);
  c.SysopName = c.SysopFirstName + " " + c.SysopLastName;
}

void ReadGtUserPortLines(Door& door) {
  // Without a configuration file (the drop file checked on its own) there
  // are no such lines.
  std::vector<std::string> lines;
  if (!door.state.ConfigPath.empty())
    lines = ReadTextLines(door.state.ConfigPath, kDoorConfigLocation);
  CallerRecord& c = door.caller;
  if (lines.size() >= 5) {
    c.ComPortName = Trim(lines[4]);
    c.ComPort = Int16In(c.ComPortName, kDoorConfigLocation);
  }
  if (lines.size() >= 6) c.NodeNumber = Int16In(lines[5], kDoorConfigLocation);
  // Also covers a file without these lines, when the field still holds its earlier value.
  if (c.ComPort < 1) c.ComPort = 1;
  if (c.NodeNumber < 1) c.NodeNumber = 1;
}

}  // namespace knowloft
