/*
 * Reads and writes USERINFO.DAT through one table that names a rule for every line. Both
 * directions use kFormat, and the lines marked OwnRule are turned into fields and back by the two
 * switches below. A line given an OwnRule therefore needs a case in each switch.
 */
#include "dropfiles/user_info.h"

#include <string>
#include <vector>

#include "dropfiles/caller_fields.h"
#include "dropfiles/drop_lines.h"
#include "dropfiles/line_table.h"
#include "dropfiles/number_lines.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr int kLines = 19;

using R = CallerRecord;

constexpr LineRule kRules[] = {
    // The name goes back as read whichever name the caller plays under.
    KeptTextRule(1, &R::UserName),
    KeptTextRule(2, &R::BaudRate),
    KeptRule(3),
    KeptRule(4),
    OwnRule(5),  // error-corrected connection
    OwnRule(6),  // logon time, kept as read
    KeptRule(7),
    OwnRule(8),  // time left
    KeptRule(9),
    KeptNumberRule(10),
    KeptNumberRule(11),
    KeptRule(12),
    KeptNumberRule(13),
    KeptRule(14),
    TextRule(15, &R::Alias),
    KeptRule(16),
    KeptNumberRule(17),
    KeptNumberRule(18),
    OwnRule(19),  // date of the last new-files scan
};
static_assert(std::size(kRules) == kLines && RulesInLineOrder(kRules),
              "one rule per line, in line order");

void ReadOwnRule(Door& door, const DropLines& lines, int n) {
  CallerRecord& c = door.caller;
  const std::string& line = lines.Text(n);
  switch (n) {
    case 5:
      // Only an exact "Y" counts: "y" or an empty line gives 0, which goes back as the other
      // answer.
      c.ErrorCorrected = line == "Y" ? 1 : 0;
      break;
    case 6:
      KeepLine(c, lines, n);
      LogonFrom(c, line, kUserInfoLocation);
      break;
    case 8:
      c.TimeLeftAtStart = UsedInt16(c, lines, n);
      break;
    case 19:
      c.LastScanDate = line;
      break;
  }
}

std::string WriteOwnRule(const CallerRecord& c, int n) {
  switch (n) {
    case 5:
      return YesOrNo(c.ErrorCorrected == 1);
    case 6:
      return KeptLine(c, n);
    case 8:
      // Reading fills TimeLeftAtStart, but the line written back is made from TimeLeft.
      return UsedNumberText(c, n, c.TimeLeft);
    case 19:
      return Trim(c.LastScanDate);
  }
  return "";
}

constexpr LineFormat kFormat{.rules = kRules,
                             .read_own = ReadOwnRule,
                             .write_own = WriteOwnRule,
                             .location = kUserInfoLocation,
                             .least_lines = 8,  // up to the time left
                             .name_line = 1,
                             .shown = "USERINFO.DAT"};

}  // namespace

void ReadUserInfo(Door& door) {
  ForgetKeptLines(door.caller);  // the DOOR.SYS read before is not written back
  ReadLineFile(door, kUserInfoDat, kFormat);
}

void WriteUserInfo(Door& door) {
  WriteDropLines(door.caller, WriteLineTable(door.caller, kFormat), kLines, kUserInfoLocation);
}

std::string DoorSysBesideUserInfo(const std::string& path) {
  // The last 12 characters, the length of "USERINFO.DAT", are cut without being compared, so
  // `path` must end in that name. "C:\BBS\USERINFO.DAT" has 19 characters, keeps 7 and gives
  // "C:\BBS\DOOR.SYS"; a path under 12 characters gives plain "DOOR.SYS".
  return path.substr(0, path.size() >= 12 ? path.size() - 12 : 0) + "DOOR.SYS";
}

}  // namespace knowloft
