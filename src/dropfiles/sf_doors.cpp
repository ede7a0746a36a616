#include "dropfiles/sf_doors.h"

#include <string>
#include <vector>

#include "dropfiles/caller_fields.h"
#include "dropfiles/drop_lines.h"
#include "dropfiles/line_table.h"
#include "dropfiles/number_lines.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr int kMaxLines = 33;

using R = CallerRecord;

// Line 16 holds a time the door never uses; it is kept as read, so it goes
// back in the unit the BBS wrote it in.
constexpr LineRule kRules[] = {
    Int16Rule(1, &R::UserRecordNumber),
    TextRule(2, &R::UserName),
    TextRule(3, &R::Password),
    TextRule(4, &R::FirstName),
    OwnRule(5),  // speed, "0" for a console call, kept as read
    OwnRule(6),  // port, kept as read
    OwnRule(7),  // time left
    KeptNumberRule(8),
    KeptRule(9),
    OwnRule(10),  // ANSI, kept as read
    Int32Rule(11, &R::SecurityLevel),
    Int32Rule(12, &R::Uploads),
    Int32Rule(13, &R::Downloads),
    KeptNumberRule(14),
    OwnRule(15),  // logon time in seconds after midnight, kept as read
    KeptNumberRule(16),
    KeptRule(17),
    KeptRule(18),
    KeptRule(19),
    KeptRule(20),
    OwnRule(21),  // error-corrected connection
    KeptRule(22),
    KeptRule(23),
    Int16Rule(24, &R::NodeNumber),
    KeptNumberRule(25),
    KeptNumberRule(26),
    KeptNumberRule(27),
    KeptNumberRule(28),
    KeptNumberRule(29),
    KeptNumberRule(30),
    TextRule(31, &R::HomePhone),
    TextRule(32, &R::City),
    KeptRule(33),
};
static_assert(std::size(kRules) == kMaxLines && RulesInLineOrder(kRules),
              "one rule per line, in line order");

// hours:minutes, both plain: 10 hours 1 minute gives "10:1".
std::string LogonTimeOfSeconds(int32_t seconds) {
  return std::to_string(seconds / 3600) + ":" + std::to_string(seconds % 3600 / 60);
}

void ReadOwnRule(Door& door, const DropLines& lines, int n) {
  CallerRecord& c = door.caller;
  const std::string& line = lines.Text(n);
  switch (n) {
    case 5:
      KeepLine(c, lines, n);
      c.BaudRate = SaturatedInt32(line) != 0 ? line : "LOCAL";
      break;
    case 6:
      KeepLine(c, lines, n);
      c.ComPort = UsedInt16(c, lines, n);
      MakeLocalWithoutPort(c);  // port 0 with a speed is no line to open
      break;
    case 7:
      c.TimeLeftAtStart = UsedInt16(c, lines, n);
      break;
    case 10:
      KeepLine(c, lines, n);
      if (ToUpper(line) == "TRUE") c.AnsiMode = c.ColorEnabled = kOn;
      break;
    case 15:
      KeepLine(c, lines, n);
      if (!line.empty()) c.LogonTime = LogonTimeOfSeconds(SaturatedInt32(line));
      break;
    case 21:
      if (ToUpper(line) == "TRUE") c.ErrorCorrected = 1;
      break;
  }
}

std::string WriteOwnRule(const CallerRecord& c, int n) {
  switch (n) {
    case 5:
    case 6:
      return KeptNumberLine(c, n);
    case 7:
      return UsedNumberText(c, n, c.TimeLeft);
    case 10:
    case 15:
      return KeptLine(c, n);
    case 21:
      return c.ErrorCorrected == 1 ? "TRUE" : "FALSE";
  }
  return "";
}

constexpr LineFormat kFormat{.rules = kRules,
                             .read_own = ReadOwnRule,
                             .write_own = WriteOwnRule,
                             .location = kSfDoorsLocation,
                             .least_lines = 7,  // up to the time left
                             .name_line = 2,
                             .shown = "SFDOORS.DAT"};

}  // namespace

void ReadSfDoors(Door& door) {
  CallerRecord& c = door.caller;
  c.LocalDisplay = kOn;
  c.LastCallDate = TodayMmDdYy(door.platform.clock);
  LogonNow(door);  // line 15 gives the time; the minute stays the door's start
  c.TimesOn = 1;
  ReadLineFile(door, kSfDoorsDat, kFormat);
}

void WriteSfDoors(Door& door) {
  std::vector<std::string> lines = WriteLineTable(door.caller, kFormat);
  WriteDropLines(door.caller, lines, lines.size() - (lines.back().empty() ? 1 : 0),
                 kSfDoorsLocation);
}

}  // namespace knowloft
