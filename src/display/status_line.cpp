#include "display/status_line.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace knowloft {

namespace {

constexpr uint8_t kNodeAttribute = 0x4e;  // yellow on red
constexpr uint8_t kBlinkingOnBar = 0xf0;  // blinking black on white

// Writes `text` from (row, col) in `attribute`; returns the column after it.
int PutText(LocalScreen& screen, int row, int col, std::string_view text, uint8_t attribute) {
  for (char c : text) screen.PutCell(row, col++, static_cast<uint8_t>(c), attribute);
  return col;
}

// Digits with a comma before every group of three, counted from the right.
std::string Grouped(long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return value < 0 ? "-" + digits : digits;
}

// `value` right-aligned in a picture of `width` columns ("###" is 3,
// "##,###" is 6 with `grouped`); a value too wide is shown whole after "%".
std::string Picture(long value, int width, bool grouped = false) {
  std::string text = grouped ? Grouped(value) : std::to_string(value);
  if (static_cast<int>(text.size()) > width) return "%" + text;
  return std::string(width - text.size(), ' ') + text;
}

std::string TimesOnText(long times) {
  if (times > 9999) return Picture(times, 6, true);
  if (times >= 1000) return Picture(times, 5, true);
  if (times >= 100) return Picture(times, 3);
  if (times >= 10) return Picture(times, 2);
  return " " + std::to_string(times) + " ";
}

// Minutes figures take four columns from 70 once they pass 999, and five
// from 69 past 9999 ("unlimited" time saturates at 32767), so the clock at
// column 75 is never covered.
void PutMinutesField(LocalScreen& screen, int row, long minutes) {
  if (minutes > 9999)
    PutText(screen, row, 69, Picture(minutes, 5), kStatusBarAttribute);
  else if (minutes > 999)
    PutText(screen, row, 70, Picture(minutes, 4), kStatusBarAttribute);
  else
    PutText(screen, row, 71, Picture(minutes, 3), kStatusBarAttribute);
}

// The figure between "Sec(" and ")=": whole minutes since the caller's or
// the sysop's last key, so the sysop sees a keyboard time-out coming. One
// digit, so the level after it keeps its room before "Times On".
int IdleMinutes(Door& door) {
  int32_t last = door.state.LastKeyTime;
  if (last < 1) return 0;
  int32_t idle = SecondsSince(last, SecondsOfDay(door.platform.clock));
  return std::min(idle / 60, 9);
}

}  // namespace

void BlankStatusRows(LocalScreen& screen) {
  for (int row = 24; row <= 25; ++row)
    for (int col = 1; col <= LocalScreen::kCols; ++col)
      screen.PutCell(row, col, ' ', kStatusBarAttribute);
}

namespace {

void OpenStatusRows(Door& door) {
  LocalScreen& screen = door.platform.screen;
  screen.SetCursorVisible(false);
  screen.SetWindow(1, 25);
  BlankStatusRows(screen);
}

void CloseStatusRows(Door& door) {
  LocalScreen& screen = door.platform.screen;
  screen.SetWindow(1, 23);
  screen.SetColor(15, 0);
  screen.MoveCursor(door.screen.CursorRow, door.screen.CursorCol);
  screen.SetCursorVisible(true);
}

// Column 1 of row 24; returns the column after it (3 for nodes 0..99).
int PutNodeNumber(Door& door) {
  int16_t node = door.caller.NodeNumber;
  std::string text = std::to_string(node) + (node < 10 ? " " : "");
  return PutText(door.platform.screen, 24, 1, text, kNodeAttribute);
}

void DrawCallerRow(Door& door) {
  LocalScreen& screen = door.platform.screen;
  const CallerRecord& c = door.caller;
  int col = PutNodeNumber(door);
  bool corrected = c.LocalMode == 0 && c.ErrorCorrected != 0;
  col = PutText(screen, 24, col, "(" + c.BaudRate + (corrected ? "E" : "") + ") " + c.UserName,
                kStatusBarAttribute);

  std::string program = door.program.ProgramName + door.program.VersionText;
  int t = (79 - static_cast<int>(program.size())) / 2;
  if (col > t) t = col + 2;
  PutText(screen, 24, t, program, kStatusBarAttribute);

  PutMinutesField(screen, 24, c.MinutesUsed);
  if (UsesPcboardFiles(door)) PutText(screen, 24, 74, c.SysopNextFlag, kBlinkingOnBar);
  PutText(screen, 24, 75, c.LogonTime, kStatusBarAttribute);
}

void DrawTimeRow(Door& door) {
  LocalScreen& screen = door.platform.screen;
  const CallerRecord& c = door.caller;
  PutText(screen, 25, 1, c.AnsiMode == kOn ? "G" : "A", kStatusBarAttribute);
  PutText(screen, 25, 3, "(" + c.LastCallDate + ")  ", kStatusBarAttribute);
  PutText(screen, 25, 15,
          "Sec(" + std::to_string(IdleMinutes(door)) + ")=" + std::to_string(c.SecurityLevel),
          kStatusBarAttribute);
  PutText(screen, 25, 27,
          "Times On=" + TimesOnText(c.TimesOn) + "  Up:Dn=" + std::to_string(c.Uploads) + ":" +
              std::to_string(c.Downloads),
          kStatusBarAttribute);
  PutText(screen, 25, 60, "HOME=Help", kStatusBarAttribute);
  PutMinutesField(screen, 25, c.TimeLeft);
  PutText(screen, 25, 75, HoursAndMinutesText(door.platform.clock), kStatusBarAttribute);
}

// Row 24 of the legend after the node number: the short labels for the
// PCBoard files, whose sysops also have the next-flag keys.
std::string LegendKeys(const Door& door) {
  const std::string up(1, '\x18'), down(1, '\x19'), right(1, '\x1a'), left(1, '\x1b');
  if (UsesPcboardFiles(door))
    return "ALT-N = NEXT   ALT-X = DOS    " + up + " = Time+   " + down + " = Time-   " + right +
           " = Level+   " + left + " = Level-";
  return " " + up + " = Add Time     " + down + " = Subtract Time     " + right +
         " = Add Level     " + left + " = Subtract Level ";
}

char Mark(int16_t flag) { return flag == kOn ? 'Y' : 'N'; }

void DrawLegend(Door& door) {
  LocalScreen& screen = door.platform.screen;
  OpenStatusRows(door);
  int col = PutNodeNumber(door);
  PutText(screen, 24, col, LegendKeys(door), kStatusBarAttribute);
  PutText(screen, 25, 1,
          "  F3=Print[ ]  F4=Page[ ]  F5=Shell  F7=Alarm[ ]  F8=Dump  F9=Display  F10=Chat",
          kStatusBarAttribute);
  screen.PutCell(25, 12, Mark(door.caller.PrinterOn), kStatusBarAttribute);
  screen.PutCell(25, 24, Mark(door.caller.PageBell), kStatusBarAttribute);
  screen.PutCell(25, 47, Mark(door.caller.CallerAlarm), kStatusBarAttribute);
  CloseStatusRows(door);
}

}  // namespace

bool UsesPcboardFiles(const Door& door) {
  return door.caller.DropFileType == kPcboardSys || door.caller.DropFileType == kUsersSys;
}

void RecomputeTimeFigures(Door& door) {
  CallerRecord& c = door.caller;
  int now = MinuteOfDay(door.platform.clock);
  int in_door = MinutesSince(c.DoorStartMinute, now);
  int used = MinutesSince(c.LogonMinute, now);
  c.MinutesUsed = static_cast<int16_t>(used);
  int left = c.TimeLeftAtStart - c.TimeAdjustment - in_door;
  c.TimeLeft = static_cast<int16_t>(std::clamp(left, 0, 32767));
}

void ShowStatusLine(Door& door) {
  RecomputeTimeFigures(door);
  if (door.caller.LocalDisplay != kOn) return;
  door.state.HelpShown = 0;
  OpenStatusRows(door);
  DrawCallerRow(door);
  DrawTimeRow(door);
  CloseStatusRows(door);
}

void ToggleSysopHelp(Door& door) {
  if (door.state.HelpShown == 1) {
    door.state.HelpShown = 0;
    if (door.caller.LocalDisplay == kOn) ShowStatusLine(door);
    return;
  }
  door.state.HelpShown = 1;
  if (door.caller.LocalDisplay == kOn) DrawLegend(door);
}

}  // namespace knowloft
