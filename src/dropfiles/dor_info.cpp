/*
 * Reads and writes the drop file through the shared line table: kRules says which caller field
 * each line fills, and two switch functions handle the lines that need more than a copy. Reading
 * runs the table first, then sets fields the file has no line for, such as the node number from
 * its name. Writing goes by the same rules, so the two switches must cover the same lines.
 */
#include "dropfiles/dor_info.h"

#include <string>
#include <vector>

#include "dropfiles/caller_fields.h"
#include "dropfiles/drop_lines.h"
#include "dropfiles/line_table.h"
#include "dropfiles/number_lines.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr int kMaxLines = 13;

using R = CallerRecord;

constexpr LineRule kRules[] = {
    TextRule(1, &R::DropBbsName),
    TextRule(2, &R::DropSysopFirstName),
    TextRule(3, &R::DropSysopLastName),
    OwnRule(4),  // port name and number
    OwnRule(5),  // speed line, kept as read
    KeptRule(6),
    TextRule(7, &R::FirstName),
    OwnRule(8),  // last name, and the caller's whole name
    TextRule(9, &R::City),
    OwnRule(10),  // graphics mode
    OwnRule(11),  // security level
    OwnRule(12),  // time left
    KeptRule(13),
};
static_assert(std::size(kRules) == kMaxLines && RulesInLineOrder(kRules),
              "one rule per line, in line order");

void ReadOwnRule(Door& door, const DropLines& lines, int n) {
  CallerRecord& c = door.caller;
  const std::string& line = lines.Text(n);
  switch (n) {
    case 4:
      c.ComPortName = line;
      c.ComPort = PortNumberIn(line);
      break;
    case 5:
      // BaudRate takes the first word alone, so the whole line is kept for the writer to give
      // back.
      KeepLine(c, lines, n);
      c.BaudRate = FirstWord(line);  // "38400 BAUD,N,8,1"
      MakeLocalWithoutPort(c);
      break;
    case 8:
      c.LastName = line;
      c.UserName = JoinedName(c.FirstName, c.LastName);
      break;
    case 10:
      c.GraphicsMode = line;
      // Anything but "0" turns colour on, an empty line included.
      c.ColorEnabled = line == "0" ? kOff : kOn;
      break;
    case 11:
      c.SecurityLevel = UsedInt32(c, lines, n);
      break;
    case 12:
      c.TimeLeftAtStart = UsedInt16(c, lines, n);
      break;
  }
}

std::string WriteOwnRule(const CallerRecord& c, int n) {
  switch (n) {
    case 4:
      return c.LocalMode == 1 ? "COM0" : c.ComPortName;
    case 5:
      return KeptLine(c, n);
    case 8:
      return c.LastName;
    case 10:
      return c.GraphicsMode;
    case 11:
      return WithSignBlank(UsedNumberText(c, n, c.SecurityLevel));
    case 12:
      return WithSignBlank(UsedNumberText(c, n, c.TimeLeft));
  }
  return "";
}

constexpr LineFormat kFormat{.rules = kRules,
                             .read_own = ReadOwnRule,
                             .write_own = WriteOwnRule,
                             .location = kDorInfoLocation,
                             .least_lines = 12,  // up to the time left
                             .name_line = 7,
                             .shown = "DORINFOx.DEF"};

}  // namespace

// DORINFO1.DEF is 12 characters long, so the path's tail holds the whole name. A mark of B gives
// 66 - 65 + 10 = 11. A tail without DORINFO, or ending right after it, gets the mark '.' and so
// node 1.
int16_t NodeNumberOfDorInfo(std::string_view path) {
  const std::string last = ToUpper(path.substr(path.size() > 12 ? path.size() - 12 : 0));
  size_t name = last.find("DORINFO");
  char mark = name != std::string::npos && name + 7 < last.size() ? last[name + 7] : '.';
  if (mark >= '1' && mark <= '9') return static_cast<int16_t>(mark - '0');
  if (mark == '0') return 10;
  if (mark >= 'A' && mark <= 'Z') return static_cast<int16_t>(mark - 'A' + 10);
  return 1;
}

void ReadDorInfo(Door& door) {
  ReadLineFile(door, kDorInfoDef, kFormat);
  CallerRecord& c = door.caller;
  c.NodeNumber = NodeNumberOfDorInfo(c.DropFilePath);
  c.LocalDisplay = kOn;
  c.LockedBaudRate = c.BaudRate;
  LogonNow(door);
  c.TimesOn = 1;
  c.LastCallDate = "01-01-80";
}

void WriteDorInfo(Door& door) {
  std::vector<std::string> lines = WriteLineTable(door.caller, kFormat);
  WriteDropLines(door.caller, lines, lines.size() - (lines.back().empty() ? 1 : 0),
                 kDorInfoLocation);
}

}  // namespace knowloft
