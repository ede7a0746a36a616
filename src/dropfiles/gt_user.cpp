#include "dropfiles/gt_user.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "dropfiles/caller_fields.h"
#include "dropfiles/drop_lines.h"
#include "dropfiles/line_table.h"
#include "dropfiles/number_lines.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr size_t kFields = 8;

// Field k (1..8) runs from the k-th blank up to the next; the 7th blank is
// looked for from the second character after the 6th. A field whose blanks
// the line does not have is empty.
std::array<std::string, kFields + 1> FieldsOf(std::string_view line) {
  std::array<size_t, kFields + 2> blank;
  blank.fill(std::string_view::npos);
  size_t from = 0;
  for (size_t k = 1; k <= kFields + 1; ++k) {
    blank[k] = line.find(' ', from);
    if (blank[k] == std::string_view::npos) break;
    from = blank[k] + (k == 6 ? 2 : 1);
  }
  std::array<std::string, kFields + 1> fields;
  for (size_t k = 1; k <= kFields; ++k)
    if (blank[k + 1] != std::string_view::npos)
      fields[k] = Trim(line.substr(blank[k], blank[k + 1] - blank[k]));
  return fields;
}

void ReadSpeed(CallerRecord& c, const std::string& speed) {
  size_t comma = speed.find(',');
  if (comma == std::string::npos) {
    c.BaudRate = speed;
  } else {
    c.LockedBaudRate = TrimLeft(speed.substr(0, comma));
    c.BaudRate = TrimRight(speed.substr(comma + 1));
  }
  if (speed.find("LOCAL") == std::string::npos) return;
  c.BaudRate = "LOCAL";
  c.LocalMode = 1;
}

// The minutes since logon come off the time left, across midnight too.
void TakeTimeSinceLogon(Door& door) {
  CallerRecord& c = door.caller;
  int since = MinutesSince(c.LogonMinute, MinuteOfDay(door.platform.clock));
  c.TimeLeftAtStart = static_cast<int16_t>(std::clamp(c.TimeLeftAtStart - since, -32768, 32767));
}

void ReadFields(Door& door, const std::string& line) {
  CallerRecord& c = door.caller;
  std::array<std::string, kFields + 1> field = FieldsOf(line);
  c.SecurityLevel = GtUserSecurityLevel(line.empty() ? ' ' : line.front());
  c.FirstName = field[1];
  c.LastName = field[2];
  for (char& ch : c.LastName)
    if (ch == ';') ch = ' ';
  c.UserName = JoinedName(c.FirstName, c.LastName);
  ReadSpeed(c, field[4]);
  if (field[5] == "ANSI") c.ColorEnabled = kOn;
  c.LastCallDate = field[6];
  c.TimeLeftAtStart = SaturatedInt16(field[7]);
  // Without a limit field there is no limit to apply.
  if (!field[8].empty() && c.TimeLeftAtStart > SaturatedInt16(field[8]))
    c.TimeLeftAtStart = SaturatedInt16(field[8]);
  std::string_view logon = line.size() > 5 ? std::string_view(line).substr(line.size() - 5) : line;
  c.LogonTime = std::string(logon);
  c.LogonMinute = MinutesOf(logon, kGtUserLocation);
}

}  // namespace

int32_t GtUserSecurityLevel(char first) {
  if (first >= '0' && first <= '9') return 110 - first;
  if (first >= 'A' && first <= 'Z') return 117 - first;
  if (first >= 'a' && first <= 'z') return 123 - first;
  return 63;
}

void ReadGtUser(Door& door) {
  CallerRecord& c = door.caller;
  c.DropFileType = kGtUserBbs;
  DropLines lines(c.DropFilePath, 1, kGtUserLocation);
  RequireKindLines(lines, c.DropFilePath, "GTUSER.BBS", 1, 1, kGtUserLocation);
  ReadFields(door, lines.Text(1));
  TakeTimeSinceLogon(door);
  c.LocalDisplay = kOn;
}

}  // namespace knowloft
