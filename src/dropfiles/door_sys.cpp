#include "dropfiles/door_sys.h"

#include <string>
#include <vector>

#include "dropfiles/caller_fields.h"
#include "dropfiles/drop_lines.h"
#include "dropfiles/line_table.h"
#include "dropfiles/number_lines.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr int kMaxLines = 52;

using R = CallerRecord;

constexpr LineRule kRules[] = {
    OwnRule(1),  // port name and number
    OwnRule(2),  // connect speed, kept as read
    KeptNumberRule(3),
    Int16Rule(4, &R::NodeNumber),
    TextRule(5, &R::LockedBaudRate),
    YesNoRule(6, &R::LocalDisplay),
    YesNoRule(7, &R::PrinterOn),
    YesNoRule(8, &R::PageBell),
    YesNoRule(9, &R::CallerAlarm),
    // The caller may play under the alias instead (the door's name
    // setting): the BBS gets its own name line back either way.
    KeptTextRule(10, &R::UserName),
    TextRule(11, &R::City),
    TextRule(12, &R::HomePhone),
    TextRule(13, &R::DataPhone),
    TextRule(14, &R::Password),
    Int32Rule(15, &R::SecurityLevel),
    Int16Rule(16, &R::TimesOn),
    OwnRule(17),  // date of the last call
    KeptRule(18),
    OwnRule(19),  // time left: read at start, written as it is now
    OwnRule(20),  // graphics mode
    Int16Rule(21, &R::PageLength),
    TextRule(22, &R::ExpertMode),
    KeptRule(23),
    OwnRule(24),  // conference
    TextRule(25, &R::ExpirationDate),
    Int16Rule(26, &R::UserRecordNumber),
    TextRule(27, &R::DefaultProtocol),
    Int32Rule(28, &R::Uploads),
    Int32Rule(29, &R::Downloads),
    KeptNumberRule(30),
    KeptNumberRule(31),
    TextRule(32, &R::BirthDate),
    KeptRule(33),
    KeptRule(34),
    TextRule(35, &R::DropSysopName),
    TextRule(36, &R::Alias),
    KeptRule(37),
    OwnRule(38),  // error-corrected connection
    KeptRule(39),
    KeptRule(40),
    KeptNumberRule(41),
    KeptNumberRule(42),
    TextRule(43, &R::LastScanDate),
    OwnRule(44),  // logon time
    KeptRule(45),
    KeptNumberRule(46),
    KeptNumberRule(47),
    KeptNumberRule(48),
    KeptNumberRule(49),
    TextRule(50, &R::UserComment),
    KeptNumberRule(51),
    KeptNumberRule(52),
};
static_assert(std::size(kRules) == kMaxLines && RulesInLineOrder(kRules),
              "one rule per line, in line order");

// mm-dd-yy from the line's characters 1-2, 4-5 and its last two, whatever
// separator the BBS used.
std::string LastCallDateFrom(const std::string& line) {
  if (line.empty()) return "";
  std::string last_two = line.size() > 2 ? line.substr(line.size() - 2) : line;
  return line.substr(0, 2) + "-" + (line.size() > 3 ? line.substr(3, 2) : "") + "-" + last_two;
}

void ReadOwnRule(Door& door, const DropLines& lines, int n) {
  CallerRecord& c = door.caller;
  const std::string& line = lines.Text(n);
  switch (n) {
    case 1:
      c.ComPortName = line;
      c.ComPort = PortNumberIn(line);
      break;
    case 2:
      KeepLine(c, lines, 2);
      c.BaudRate = line;
      MakeLocalWithoutPort(c);
      break;
    case 17:
      c.LastCallDate = LastCallDateFrom(line);
      break;
    case 19:
      c.TimeLeftAtStart = UsedInt16(c, lines, n);
      break;
    case 20:
      c.GraphicsMode = ToUpper(line);
      c.ColorEnabled = (c.GraphicsMode == "GR" || c.GraphicsMode == "RIP") ? kOn : kOff;
      break;
    case 24:
      c.Conference = line;
      break;
    case 38:
      c.ErrorCorrected = line == "Y" ? 1 : 0;
      break;
    case 44:
      c.LogonTime = line;
      c.LogonMinute = MinutesOf(line, kDoorSysLocation);
      break;
  }
}

std::string WriteOwnRule(const CallerRecord& c, int n) {
  switch (n) {
    case 1:
      return c.ComPortName;
    case 2:
      return KeptLine(c, 2);
    case 17:
      return c.LastCallDate;
    case 19:
      return UsedNumberText(c, 19, c.TimeLeft);
    case 20:
      return c.GraphicsMode;
    case 24:
      return TrimLeft(c.Conference);
    case 38:
      return YesOrNo(c.ErrorCorrected == 1);
    case 44:
      return c.LogonTime;
  }
  return "";
}

constexpr LineFormat kFormat{.rules = kRules,
                             .read_own = ReadOwnRule,
                             .write_own = WriteOwnRule,
                             .location = kDoorSysLocation,
                             .least_lines = 19,  // up to the time left
                             .name_line = 10,
                             .shown = "DOOR.SYS"};

// Lines 1-32 always; line 33 when it holds something; lines 34-52 only
// when line 33 went out and line 34 holds something. A file that had lines
// after 34 comes back whole, empty lines 33 and 34 included: the BBS reads
// its later lines by their place.
size_t LinesToWrite(const std::vector<std::string>& lines, int lines_read) {
  if (lines_read > 34) return kMaxLines;
  if (lines[32].empty()) return 32;
  if (lines[33].empty()) return 33;
  return kMaxLines;
}

}  // namespace

void ReadDoorSys(Door& door) {
  CallerRecord& c = door.caller;
  ReadLineFile(door, kDoorSys, kFormat);
  if (c.LogonTime.empty()) LogonNow(door);
}

void WriteDoorSys(Door& door) {
  std::vector<std::string> lines = WriteLineTable(door.caller, kFormat);
  WriteDropLines(door.caller, lines, LinesToWrite(lines, door.caller.DropFileLinesRead),
                 kDoorSysLocation);
}

}  // namespace knowloft
