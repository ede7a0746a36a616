#include "dropfiles/door32_sys.h"

#include "dropfiles/caller_fields.h"
#include "dropfiles/drop_lines.h"
#include "dropfiles/line_table.h"
#include "dropfiles/number_lines.h"

namespace knowloft {

namespace {

constexpr int kLines = 11;

enum CommType : int32_t { kCommLocal = 0, kCommSerial = 1, kCommTelnet = 2 };

void ReadConnection(CallerRecord& c, const DropLines& lines) {
  c.CallerEndpoint = Door32Endpoint(SaturatedInt32(lines.Text(1)), SaturatedInt32(lines.Text(2)));
  c.ComPort = 1;  // the endpoint the file names is port 1's
  c.BaudRate = c.LockedBaudRate = lines.Text(3);
}

// Emulations 1 to 4 (ANSI, AVATAR, RIP, MaxGraphics) all take ANSI colour.
void ReadEmulation(CallerRecord& c, const DropLines& lines) {
  bool ansi = UsedInt16(c, lines, 10) > 0;
  c.ColorEnabled = c.AnsiMode = ansi ? kOn : kOff;
}

}  // namespace

std::string Door32Endpoint(int32_t comm_type, int32_t handle) {
  if (comm_type == kCommLocal || handle == -1) return "stdio";
  if (handle < 0) return "";
  if (comm_type == kCommTelnet) return "fd:" + std::to_string(handle);
  // The device behind the descriptor, opened anew: the door's own settings
  // (non-blocking, raw modes) then never touch the BBS's open line.
  if (comm_type == kCommSerial) return "/dev/fd/" + std::to_string(handle);
  return "";
}

void ReadDoor32Sys(Door& door) {
  CallerRecord& c = door.caller;
  c.DropFileType = kDoor32Sys;
  DropLines lines(c.DropFilePath, kLines, kDoor32SysLocation);
  // The caller's name is the real name of line 6 or the alias of line 7.
  RequireKindLines(lines, c.DropFilePath, "DOOR32.SYS", 9, lines.Text(6).empty() ? 7 : 6,
                   kDoor32SysLocation);
  ReadConnection(c, lines);
  c.DropBbsName = lines.Text(4);
  c.UserRecordNumber = UsedInt16(c, lines, 5);
  TakeBothNames(c, lines.Text(6), lines.Text(7));
  c.SecurityLevel = UsedInt32(c, lines, 8);
  c.TimeLeftAtStart = UsedInt16(c, lines, 9);
  ReadEmulation(c, lines);
  int16_t node = UsedInt16(c, lines, 11);
  c.NodeNumber = node > 0 ? node : 1;
  NoCallHistory(door);
}

}  // namespace knowloft
