#include "dropfiles/door_sys.h"

#include <array>
#include <string>
#include <vector>

#include "dropfiles/drop_lines.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr int kMaxLines = 52;

// How one line maps onto the caller record. Lines with a rule of their own
// are handled by ReadOwnRule and WriteOwnRule.
enum class LineKind { kText, kInt16, kInt32, kYesNo, kKeptText, kKeptInt16, kKeptInt32, kOwnRule };

struct LineRule {
  int line;
  LineKind kind;
  std::string CallerRecord::*text = nullptr;
  int16_t CallerRecord::*int16 = nullptr;
  int32_t CallerRecord::*int32 = nullptr;
};

constexpr LineRule Text(int line, std::string CallerRecord::*field) {
  return {line, LineKind::kText, field};
}
constexpr LineRule Number16(int line, int16_t CallerRecord::*field) {
  return {line, LineKind::kInt16, nullptr, field};
}
constexpr LineRule Number32(int line, int32_t CallerRecord::*field) {
  return {line, LineKind::kInt32, nullptr, nullptr, field};
}
constexpr LineRule YesNo(int line, int16_t CallerRecord::*field) {
  return {line, LineKind::kYesNo, nullptr, field};
}
constexpr LineRule Kept(int line, LineKind kind) { return {line, kind}; }
constexpr LineRule Own(int line) { return {line, LineKind::kOwnRule}; }

using R = CallerRecord;
constexpr LineKind kKT = LineKind::kKeptText, kK16 = LineKind::kKeptInt16,
                   kK32 = LineKind::kKeptInt32;

constexpr std::array<LineRule, kMaxLines> kRules = {{
    Own(1),  // port name and number
    Own(2),  // connect speed, kept as read
    Kept(3, kK16),
    Number16(4, &R::NodeNumber),
    Text(5, &R::LockedBaudRate),
    YesNo(6, &R::LocalDisplay),
    YesNo(7, &R::PrinterOn),
    YesNo(8, &R::PageBell),
    YesNo(9, &R::CallerAlarm),
    Text(10, &R::UserName),
    Text(11, &R::City),
    Text(12, &R::HomePhone),
    Text(13, &R::DataPhone),
    Text(14, &R::Password),
    Number32(15, &R::SecurityLevel),
    Number16(16, &R::TimesOn),
    Own(17),  // date of the last call
    Kept(18, kKT),
    Own(19),  // time left: read at start, written as it is now
    Own(20),  // graphics mode
    Number16(21, &R::PageLength),
    Text(22, &R::ExpertMode),
    Kept(23, kKT),
    Own(24),  // conference
    Text(25, &R::ExpirationDate),
    Number16(26, &R::UserRecordNumber),
    Text(27, &R::DefaultProtocol),
    Number32(28, &R::Uploads),
    Number32(29, &R::Downloads),
    Kept(30, kK32),
    Kept(31, kK32),
    Text(32, &R::BirthDate),
    Kept(33, kKT),
    Kept(34, kKT),
    Text(35, &R::DropSysopName),
    Text(36, &R::Alias),
    Kept(37, kKT),
    Own(38),  // error-corrected connection
    Kept(39, kKT),
    Kept(40, kKT),
    Kept(41, kK16),
    Kept(42, kK16),
    Text(43, &R::LastScanDate),
    Own(44),  // logon time
    Kept(45, kKT),
    Kept(46, kK16),
    Kept(47, kK32),
    Kept(48, kK32),
    Kept(49, kK32),
    Text(50, &R::UserComment),
    Kept(51, kK16),
    Kept(52, kK16),
}};

constexpr bool RulesInLineOrder() {
  for (size_t i = 0; i < kRules.size(); ++i)
    if (kRules[i].line != static_cast<int>(i) + 1) return false;
  return true;
}
static_assert(RulesInLineOrder(), "one rule per line, in line order");

std::string KeptText(const CallerRecord& c, int n) {
  auto kept = c.KeptLines.find(n);
  return kept == c.KeptLines.end() ? "" : kept->second;
}

std::string YesOrNo(bool yes) { return yes ? "Y" : "N"; }

// mm-dd-yy from the line's characters 1-2, 4-5 and its last two, whatever
// separator the BBS used.
std::string LastCallDateFrom(const std::string& line) {
  if (line.empty()) return "";
  std::string last_two = line.size() > 2 ? line.substr(line.size() - 2) : line;
  return line.substr(0, 2) + "-" + (line.size() > 3 ? line.substr(3, 2) : "") + "-" + last_two;
}

void ApplyPortRule(CallerRecord& c) {
  if (c.ComPort > 0 && c.ComPort <= 15) return;
  c.ComPort = 0;
  c.LocalMode = 1;
  c.BaudRate = "LOCAL";
}

void ReadOwnRule(Door& door, const DropLines& lines, int n) {
  CallerRecord& c = door.caller;
  const std::string& line = lines.Text(n);
  switch (n) {
    case 1:
      c.ComPortName = line;
      c.ComPort = Int16In(line.size() > 3 ? line.substr(3) : "", kDoorSysLocation);
      break;
    case 2:
      c.KeptLines[2] = line;
      c.BaudRate = line;
      ApplyPortRule(c);
      break;
    case 17:
      c.LastCallDate = LastCallDateFrom(line);
      break;
    case 19:
      c.TimeLeftAtStart = lines.Int16(n);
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
      return KeptText(c, 2);
    case 17:
      return c.LastCallDate;
    case 19:
      return std::to_string(c.TimeLeft);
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

void ReadLine(Door& door, const DropLines& lines, const LineRule& rule) {
  CallerRecord& c = door.caller;
  const int n = rule.line;
  switch (rule.kind) {
    case LineKind::kText:
      c.*rule.text = lines.Text(n);
      break;
    case LineKind::kInt16:
      c.*rule.int16 = lines.Int16(n);
      break;
    case LineKind::kInt32:
      c.*rule.int32 = lines.Int32(n);
      break;
    case LineKind::kYesNo:
      c.*rule.int16 = lines.Text(n) == "Y" ? kOn : kOff;
      break;
    case LineKind::kKeptText:
      c.KeptLines[n] = lines.Text(n);
      break;
    case LineKind::kKeptInt16:
      c.KeptLines[n] = std::to_string(lines.Int16(n));
      break;
    case LineKind::kKeptInt32:
      c.KeptLines[n] = std::to_string(lines.Int32(n));
      break;
    case LineKind::kOwnRule:
      ReadOwnRule(door, lines, n);
      break;
  }
}

std::string WriteLine(const CallerRecord& c, const LineRule& rule) {
  switch (rule.kind) {
    case LineKind::kText:
      return c.*rule.text;
    case LineKind::kInt16:
      return std::to_string(c.*rule.int16);
    case LineKind::kInt32:
      return std::to_string(c.*rule.int32);
    case LineKind::kYesNo:
      return YesOrNo(c.*rule.int16 == kOn);
    case LineKind::kKeptText:
    case LineKind::kKeptInt16:
    case LineKind::kKeptInt32:
      return KeptText(c, rule.line);
    case LineKind::kOwnRule:
      return WriteOwnRule(c, rule.line);
  }
  return "";
}

// Lines 1-32 always; line 33 when it holds something; lines 34-52 only
// when line 33 went out and line 34 holds something.
int LinesToWrite(const std::vector<std::string>& lines) {
  if (lines[32].empty()) return 32;
  if (lines[33].empty()) return 33;
  return kMaxLines;
}

}  // namespace

void ReadDoorSys(Door& door) {
  CallerRecord& c = door.caller;
  c.DropFileType = kDoorSys;
  CheckDropFile(door, c.DropFilePath, kDoorSysLocation);
  DropLines lines(c.DropFilePath, kMaxLines, kDoorSysLocation);
  for (const LineRule& rule : kRules) ReadLine(door, lines, rule);
  if (c.LogonTime.empty()) {
    c.LogonTime = HoursAndMinutesText(door.platform.clock);
    c.LogonMinute = MinutesOf(c.LogonTime, kDoorSysLocation);
  }
}

void WriteDoorSys(Door& door) {
  std::vector<std::string> lines;
  lines.reserve(kMaxLines);
  for (const LineRule& rule : kRules) lines.push_back(WriteLine(door.caller, rule));
  lines.resize(static_cast<size_t>(LinesToWrite(lines)));
  WriteDropLines(door.caller.DropFilePath, lines, kDoorSysLocation);
}

}  // namespace knowloft
