/*
 * Moves the 36 lines between the file and the caller record through one rule table that serves
 * both directions. Lines with a plain rule are handled by the table alone, while those marked
 * OwnRule go through ReadOwnRule and WriteOwnRule, which switch on the line number. A new own line
 * therefore needs a case in the reader, and one in the writer too unless it goes back as kept.
 */
#include "dropfiles/call_info.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "dropfiles/caller_fields.h"
#include "dropfiles/drop_lines.h"
#include "dropfiles/line_table.h"
#include "dropfiles/number_lines.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr int kLines = 36;

using R = CallerRecord;

constexpr LineRule kRules[] = {
    TextRule(1, &R::UserName),
    OwnRule(2),  // speed code
    TextRule(3, &R::City),
    Int32Rule(4, &R::SecurityLevel),
    OwnRule(5),  // time left
    OwnRule(6),  // graphics mode
    TextRule(7, &R::Password),
    Int16Rule(8, &R::UserRecordNumber),
    Int16Rule(9, &R::MinutesUsed),
    KeptRule(10),
    OwnRule(11),  // logon time, kept as read
    KeptRule(12),
    KeptNumberRule(13),
    KeptNumberRule(14),
    KeptNumberRule(15),
    KeptNumberRule(16),
    TextRule(17, &R::HomePhone),
    OwnRule(18),  // date of the last call, kept as read
    TextRule(19, &R::ExpertMode),
    TextRule(20, &R::DefaultProtocol),
    TextRule(21, &R::LastScanDate),
    Int16Rule(22, &R::TimesOn),
    Int16Rule(23, &R::PageLength),
    KeptRule(24),
    Int32Rule(25, &R::Uploads),
    Int32Rule(26, &R::Downloads),
    KeptRule(27),
    OwnRule(28),  // "LOCAL" for a console call, kept as read
    OwnRule(29),  // port name and number
    TextRule(30, &R::BirthDate),
    TextRule(31, &R::LockedBaudRate),
    KeptRule(32),
    OwnRule(33),  // modem text, kept as read
    KeptRule(34),
    OwnRule(35),  // node number
    KeptRule(36),
};
// The build stops when a line is left out, doubled or out of place, so every line number up to
// kLines has its rule.
static_assert(std::size(kRules) == kLines && RulesInLineOrder(kRules),
              "one rule per line, in line order");

struct SpeedCode {
  std::string_view code, baud_rate;
};
constexpr SpeedCode kSpeedCodes[] = {{"0", "2400"}, {"1", "300"},   {"2", "1200"},
                                     {"3", "9600"}, {"4", "19200"}, {"5", "LOCAL"}};

// Code "3" gives "9600", and "5" gives "LOCAL" and sets LocalMode as well; "38400" matches no code
// and stays as it is.
void ReadSpeedCode(CallerRecord& c, const std::string& line) {
  c.BaudRate = line;  // a text that is no code is the speed itself
  for (const SpeedCode& speed : kSpeedCodes)
    if (line == speed.code) c.BaudRate = speed.baud_rate;
  if (line == "5") c.LocalMode = 1;
}

// A speed the codes do not cover goes back as the reader took it.
std::string SpeedCodeOf(const std::string& baud_rate) {
  // The match is on the speed, not on what was read: a line that said "9600" outright also goes
  // back as "3".
  for (const SpeedCode& speed : kSpeedCodes)
    if (baud_rate == speed.baud_rate) return std::string(speed.code);
  return baud_rate;
}

void ReadOwnRule(Door& door, const DropLines& lines, int n) {
  CallerRecord& c = door.caller;
  const std::string& line = lines.Text(n);
  switch (n) {
    case 2:
      ReadSpeedCode(c, line);
      break;
    case 5:
      c.TimeLeftAtStart = UsedInt16(c, lines, n);
      break;
    case 6:
      c.GraphicsMode = line;
      c.ColorEnabled = line == "COLOR" ? kOn : kOff;
      break;
    case 11:
      KeepLine(c, lines, n);
      LogonFrom(c, line, kCallInfoLocation);
      break;
    case 18:
      KeepLine(c, lines, n);
      // Only this working copy is cut to 8 characters and given dashes; the line kept above is
      // what the writer returns.
      c.LastCallDate = line.substr(0, 8);
      std::replace(c.LastCallDate.begin(), c.LastCallDate.end(), '/', '-');
      break;
    case 28:
      KeepLine(c, lines, n);
      if (ToUpper(line) == "LOCAL") {
        c.BaudRate = "LOCAL";
        c.LocalMode = 1;
      }
      break;
    case 29:
      c.ComPortName = line;
      c.ComPort = PortNumberIn(line);
      MakeLocalWithoutPort(c);
      break;
    case 33:
      KeepLine(c, lines, n);
      if (line.find("MNP") != std::string::npos) c.ErrorCorrected = -1;
      break;
    case 35: {
      int16_t node = UsedInt16(c, lines, n);
      // Zero and negative numbers become node 1, so NodeNumber is at least 1 after this line is
      // read.
      c.NodeNumber = node > 0 ? node : 1;
      break;
    }
  }
}

std::string WriteOwnRule(const CallerRecord& c, int n) {
  switch (n) {
    case 2:
      return SpeedCodeOf(c.BaudRate);
    case 5:
      // Writes the current TimeLeft, although the reader stored this line in TimeLeftAtStart: the
      // board gets back what remains of the call.
      return UsedNumberText(c, n, c.TimeLeft);
    case 6:
      return c.GraphicsMode;
    case 29:
      return c.ComPortName;
    case 35:
      return UsedNumberText(c, n, c.NodeNumber);
    default:
      return KeptLine(c, n);  // 11, 18, 28, 33
  }
}

constexpr LineFormat kFormat{.rules = kRules,
                             .read_own = ReadOwnRule,
                             .write_own = WriteOwnRule,
                             .location = kCallInfoLocation,
                             .least_lines = 5,  // up to the time left
                             .name_line = 1,
                             .shown = "CALLINFO.BBS"};

}  // namespace

void ReadCallInfo(Door& door) {
  ReadLineFile(door, kCallInfoBbs, kFormat);
  // No rule in the table fills this field, so it is set here for every call read from this kind of
  // file.
  door.caller.LocalDisplay = kOn;
}

void WriteCallInfo(Door& door) {
  WriteDropLines(door.caller, WriteLineTable(door.caller, kFormat), kLines, kCallInfoLocation);
}

}  // namespace knowloft
