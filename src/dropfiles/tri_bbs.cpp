#include "dropfiles/tri_bbs.h"

#include <string>

#include "dropfiles/caller_fields.h"
#include "dropfiles/drop_lines.h"
#include "dropfiles/line_table.h"
#include "dropfiles/number_lines.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr int kLines = 18;

using R = CallerRecord;

constexpr LineRule kRules[] = {
    Int16Rule(1, &R::UserRecordNumber),
    OwnRule(2),  // the caller's name
    TextRule(3, &R::Password),
    Int32Rule(4, &R::SecurityLevel),
    OwnRule(5),  // expert mode
    OwnRule(6),  // ANSI
    OwnRule(7),  // time left
    TextRule(8, &R::HomePhone),
    TextRule(9, &R::City),
    TextRule(10, &R::BirthDate),
    Int16Rule(11, &R::NodeNumber),
    OwnRule(12),  // port, kept as read
    OwnRule(13),  // connect speed, "0" for a console call, kept as read
    OwnRule(14),  // port speed, "0" for the connect speed
    KeptRule(15),
    OwnRule(16),  // error-corrected connection
    TextRule(17, &R::DropBbsName),
    OwnRule(18),  // the sysop's name
};
static_assert(std::size(kRules) == kLines && RulesInLineOrder(kRules),
              "one rule per line, in line order");

// Only a capital Y counts, with blanks around it ignored; a lowercase y or an empty line is a no.
bool IsYes(const std::string& line) { return Trim(line) == "Y"; }

std::string ZeroWhenLocal(const std::string& baud_rate) {
  return baud_rate == "LOCAL" ? "0" : baud_rate;
}

// A name of one word goes into SysopName alone and leaves the first and last name as they were.
void ReadSysopName(CallerRecord& c, const std::string& line) {
  c.SysopName = Trim(line);
  if (c.SysopName.find(' ') == std::string::npos) return;
  c.SysopFirstName = FirstWord(c.SysopName);
  c.SysopLastName = AfterFirstWord(c.SysopName);
}

// The caller's name is trimmed like every reader's, so that a stray blank
// does not make the same caller a second player.
void ReadOwnRule(Door& door, const DropLines& lines, int n) {
  CallerRecord& c = door.caller;
  const std::string& line = lines.Text(n);
  switch (n) {
    case 2:
      c.UserName = Trim(line);
      if (c.UserName.find(' ') != std::string::npos) c.FirstName = FirstWord(c.UserName);
      break;
    case 5:
      c.ExpertMode = Trim(line);
      break;
    case 6:
      c.AnsiMode = IsYes(line) ? kOn : kOff;
      break;
    case 7:
      c.TimeLeftAtStart = UsedInt16(c, lines, n);
      break;
    case 12:
      KeepLine(c, lines, n);
      c.ComPort = UsedInt16(c, lines, n);
      break;
    case 13:
      KeepLine(c, lines, n);
      c.BaudRate = Trim(line) == "0" ? "LOCAL" : line;
      MakeLocalWithoutPort(c);  // port 0 with a speed is no line to open
      break;
    case 14:
      c.LockedBaudRate = Trim(line) == "0" ? c.BaudRate : line;
      break;
    case 16:
      c.ErrorCorrected = IsYes(line) ? -1 : 0;
      break;
    case 18:
      ReadSysopName(c, line);
      break;
  }
}

std::string WriteOwnRule(const CallerRecord& c, int n) {
  switch (n) {
    case 2:
      return c.UserName;
    case 5:
      return c.ExpertMode;
    case 6:
      return YesOrNo(c.AnsiMode == kOn);
    case 7:
      return UsedNumberText(c, n, c.TimeLeft);
    case 12:
      return KeptNumberLine(c, n);
    case 13:
      return KeptLine(c, n);
    case 14:
      return ZeroWhenLocal(c.LockedBaudRate);
    case 16:
      return YesOrNo(c.ErrorCorrected == -1);
    case 18:
      return c.SysopName;
  }
  return "";
}

constexpr LineFormat kFormat{.rules = kRules,
                             .read_own = ReadOwnRule,
                             .write_own = WriteOwnRule,
                             .location = kTriBbsLocation,
                             .blanks = LineBlanks::kAsStored,
                             .least_lines = 7,  // up to the time left
                             .name_line = 2,
                             .shown = "TRIBBS.SYS"};

}  // namespace

void ReadTriBbs(Door& door) {
  ReadLineFile(door, kTriBbsSys, kFormat);
  CallerRecord& c = door.caller;
  c.LocalDisplay = kOn;
  LogonNow(door);
  c.TimesOn = 1;
  c.LastCallDate = "01-01-80";
}

void WriteTriBbs(Door& door) {
  WriteDropLines(door.caller, WriteLineTable(door.caller, kFormat), kLines, kTriBbsLocation);
}

}  // namespace knowloft
