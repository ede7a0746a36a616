#include "dropfiles/chain_txt.h"

#include <string>

#include "dropfiles/caller_fields.h"
#include "dropfiles/drop_lines.h"
#include "dropfiles/line_table.h"
#include "dropfiles/number_lines.h"
#include "platform/error_locations.h"
#include "platform/text.h"

namespace knowloft {

namespace {

// The layout's 31 lines, and the node a BBS of several nodes adds after
// them.
constexpr int kLines = 32;
constexpr int kLeastLines = 16;  // up to the time left

// Line 21 is "KB" for a call at the keyboard, else the caller's speed; line
// 22 the COM port. A remote call on port 0 comes from a board with no
// serial port (a telnet caller on the door's stdio or a socket): it is port
// 1's, the line KNOWLOFT_COM1 names.
void ReadConnection(CallerRecord& c, const DropLines& lines) {
  const std::string speed = ToUpper(lines.Text(21));
  if (speed.empty() || speed == "KB" || speed == "0") {
    c.ComPort = 0;
    c.BaudRate = "LOCAL";
  } else {
    c.BaudRate = lines.Text(21);
    c.ComPort = SaturatedInt16(lines.Text(22));
    if (c.ComPort == 0) c.ComPort = 1;
  }
  c.ComPortName = c.ComPort > 0 ? "COM" + std::to_string(c.ComPort) + ":" : "COM0:";
  MakeLocalWithoutPort(c);
  c.LockedBaudRate = c.BaudRate;
}

}  // namespace

void ReadChainTxt(Door& door) {
  CallerRecord& c = door.caller;
  c.DropFileType = kChainTxt;
  DropLines lines(c.DropFilePath, kLines, kChainTxtLocation);
  c.DropFileLinesRead = lines.size();
  RequireKindLines(lines, c.DropFilePath, "CHAIN.TXT", kLeastLines, lines.Text(2).empty() ? 3 : 2,
                   kChainTxtLocation);
  c.UserRecordNumber = UsedInt16(c, lines, 1);
  TakeBothNames(c, lines.Text(3), lines.Text(2));
  c.SecurityLevel = UsedInt32(c, lines, 11);
  c.ColorEnabled = c.AnsiMode = lines.Text(14) == "1" ? kOn : kOff;
  c.TimeLeftAtStart = MinutesOfSeconds(lines.Text(16));
  ReadConnection(c, lines);
  c.DropBbsName = lines.Text(23);
  c.DropSysopName = lines.Text(24);
  c.DropSysopFirstName = FirstWord(c.DropSysopName);
  c.DropSysopLastName = AfterFirstWord(c.DropSysopName);
  const int16_t node = lines.size() >= kLines ? UsedInt16(c, lines, kLines) : 0;
  c.NodeNumber = node > 0 ? node : 1;
  NoCallHistory(door);
}

}  // namespace knowloft
