#include "door/sysop_keys.h"

#include <algorithm>
#include <limits>
#include <string>

#include "display/attributes.h"
#include "display/clearing.h"
#include "display/display_text.h"
#include "display/status_line.h"
#include "door/exit.h"
#include "door/get_input.h"
#include "door/prompts.h"
#include "serial/com.h"

namespace knowloft {

namespace {

constexpr int16_t Extended(ScanCode scan) { return static_cast<int16_t>(scan << 8); }
constexpr int16_t kEscapeKey = 27;
constexpr int kReplayedRows = 23;

// What the outer input call had on screen and in its field when the sysop
// broke in; put back once the sysop is done.
struct Interruption {
  SavedScreen cells{};
  int16_t row = 1, col = 1;
  std::string buffer;
};

Interruption Interrupt(Door& door) {
  Interruption saved;
  SaveScreen(door, saved.cells);
  saved.row = door.screen.CursorRow;
  saved.col = door.screen.CursorCol;
  saved.buffer = door.state.InputResult;
  return saved;
}

void Resume(Door& door, const Interruption& saved) {
  PressEnter(door);
  ReplayScreen(door, saved.cells);
  door.screen.CursorRow = saved.row;
  door.screen.CursorCol = saved.col;
  DisplayText(door, "", {.fg = 15, .row = saved.row, .col = saved.col});
  door.state.InputResult = saved.buffer;
}

// The sysop's time changes have no bound, but the figure must stay a number.
void AdjustTime(Door& door, int minutes) {
  int16_t& adjustment = door.caller.TimeAdjustment;
  adjustment = static_cast<int16_t>(std::clamp(adjustment + minutes,
                                               int{std::numeric_limits<int16_t>::min()},
                                               int{std::numeric_limits<int16_t>::max()}));
  ShowStatusLine(door);
}

void AdjustLevel(Door& door, int levels) {
  door.caller.SecurityLevel += levels;
  ShowStatusLine(door);
}

// A console flag flipped and shown at once in the key legend.
void ToggleConsoleFlag(Door& door, int16_t& flag) {
  flag = flag == kOn ? kOff : kOn;
  door.state.HelpShown = 0;
  ToggleSysopHelp(door);
}

// The PCBoard "what next" flag; the other drop files have no place for it.
void ToggleNextFlag(Door& door, const char* mark) {
  if (UsesPcboardFiles(door)) {
    std::string& flag = door.caller.SysopNextFlag;
    flag = flag == mark ? " " : mark;
  }
  if (door.caller.LocalDisplay == kOn) ShowStatusLine(door);
}

void TurnLocalDisplayOn(Door& door) {
  LocalScreen& screen = door.platform.screen;
  door.caller.LocalDisplay = kOn;
  screen.SetWindow(1, 25);
  screen.MoveCursor(24, 1);
  screen.SetCursorVisible(true);
  BlankStatusRows(screen);
  screen.SetColor(7, 0);
  screen.SetWindow(1, 23);
  screen.MoveCursor(1, 1);
  screen.SetCursorVisible(true);
  ShowStatusLine(door);
}

void TurnLocalDisplayOff(Door& door) {
  LocalScreen& screen = door.platform.screen;
  door.caller.LocalDisplay = kOff;
  screen.SetWindow(1, 25);
  screen.SetColor(7, 0);
  screen.MoveCursor(1, 1);
  screen.SetCursorVisible(false);
  screen.ClearWindow();
}

void ToggleLocalDisplay(Door& door) {
  if (door.caller.LocalDisplay == kOn)
    TurnLocalDisplayOff(door);
  else
    TurnLocalDisplayOn(door);
}

std::string HoursAndMinutes(Door& door) { return HoursAndMinutesText(door.platform.clock); }

// Both sides type into one line at a time until the sysop presses Escape.
void ChatLines(Door& door) {
  door.state.InputResult.clear();
  for (;;) {
    door.platform.screen.MoveCursor(door.screen.CursorRow, door.screen.CursorCol);
    if (door.state.InputResult == "\x1b") return;
    GetInput(door, {.echoFg = 10, .autoFinish = 1, .promptFg = 11, .echo = 1});
  }
}

// The chat's minutes are given back to the caller; a chat through midnight
// counts from the minute it began.
void CreditChatMinutes(Door& door, int16_t startMinute) {
  int minutes = MinutesSince(startMinute, MinuteOfDay(door.platform.clock));
  door.caller.TimeAdjustment = static_cast<int16_t>(door.caller.TimeAdjustment - minutes);
  ShowStatusLine(door);
}

// One stretch of equal colour of a replayed row.
struct Run {
  std::string text;
  int fg = 0, bg = 0, blink = 0;
};

void PrintRun(Door& door, const Run& run, int newline = 0) {
  if (run.text.empty() && newline == 0) return;
  DisplayText(door, run.text, {.fg = run.fg, .bg = run.bg, .blink = run.blink, .newline = newline});
}

Run ColoursOf(uint16_t cell) {
  Run colours;
  int fg, bg;
  SplitAttribute(fg, bg, cell >> 8);
  colours.fg = fg & 15;
  colours.bg = bg;
  colours.blink = fg >= 16 ? 1 : 0;
  return colours;
}

bool SameColours(const Run& a, const Run& b) {
  return a.fg == b.fg && a.bg == b.bg && a.blink == b.blink;
}

// Cells never written hold 0; control codes would act on the caller's
// terminal instead of showing.
char Shown(uint16_t cell) {
  uint8_t ch = cell & 0xff;
  return static_cast<char>(ch < 32 ? ' ' : ch);
}

}  // namespace

void SysopShell(Door& door) {
  Interruption saved = Interrupt(door);
  NewLines(door, 1);
  DisplayText(door, "Sysop has exited to DOS ...", {.fg = 12, .newline = 1});
  NewLines(door, 1);

  LocalScreen& screen = door.platform.screen;
  screen.SetWindow(1, 25);
  screen.ClearWindow();
  door.platform.shell.RunInteractive(door.link.Port);
  // A caller who hung up while a watcher's shell ran ends the call here, as
  // any carrier loss does.
  ComCharReady(door.link);
  screen.ClearWindow();
  // Time in the shell is the sysop's, not the caller's idling.
  door.state.LastKeyTime = SecondsOfDay(door.platform.clock);

  ClearScreen(door);
  NewLines(door, 2);
  DisplayText(door, "I'm back. Thanks for waiting!", {.fg = 11, .newline = 1, .centre = 1});
  Resume(door, saved);
}

void SysopChat(Door& door) {
  int16_t display = door.caller.LocalDisplay;
  door.caller.LocalDisplay = kOn;
  Interruption saved = Interrupt(door);

  ClearScreen(door);
  DisplayText(door, "Sysop CHAT active at " + HoursAndMinutes(door), {.fg = 15, .newline = 1});
  int16_t start = MinuteOfDay(door.platform.clock);
  door.state.ChatActive = 1;
  door.screen.CursorRow = 3;
  door.screen.CursorCol = 1;
  ChatLines(door);

  door.state.InputResult.clear();
  NewLines(door, 2);
  DisplayText(door, "Sysop CHAT ended at " + HoursAndMinutes(door), {.fg = 15, .newline = 1});
  CreditChatMinutes(door, start);
  door.state.ChatActive = 0;
  door.caller.LocalDisplay = display;
  if (display == kOff) {
    LocalScreen& screen = door.platform.screen;
    screen.SetColor(7, 0);
    screen.SetWindow(1, 25);
    screen.ClearWindow();
  }
  Resume(door, saved);
}

void ReplayScreen(Door& door, const SavedScreen& cells) {
  ClearScreen(door);
  Run run = ColoursOf(cells[0]);
  run.blink = 0;
  for (int row = 1; row <= kReplayedRows; ++row) {
    for (int col = 1; col <= LocalScreen::kCols; ++col) {
      uint16_t cell = cells[(row - 1) * LocalScreen::kCols + (col - 1)];
      Run colours = ColoursOf(cell);
      if (SameColours(colours, run)) {
        run.text += Shown(cell);
      } else {
        PrintRun(door, run);
        colours.text = std::string(1, Shown(cell));
        PrintRun(door, colours);
        colours.text.clear();
        run = colours;
      }
    }
    PrintRun(door, run, row < kReplayedRows ? 1 : 0);
    run.text.clear();
  }
}

void DispatchSysopKey(Door& door) {
  CallerRecord& c = door.caller;
  switch (door.state.KeyCode) {
    case Extended(kScanUp):
      AdjustTime(door, -5);
      break;
    case Extended(kScanDown):
      AdjustTime(door, 5);
      break;
    case Extended(kScanRight):
      AdjustLevel(door, 1);
      break;
    case Extended(kScanLeft):
      AdjustLevel(door, -1);
      break;
    case Extended(kScanHome):
      ToggleSysopHelp(door);
      break;
    case Extended(kScanF3):
      ToggleConsoleFlag(door, c.PrinterOn);
      break;
    case Extended(kScanF4):
      ToggleConsoleFlag(door, c.PageBell);
      break;
    case Extended(kScanF5):
      SysopShell(door);
      break;
    case Extended(kScanF7):
      ToggleConsoleFlag(door, c.CallerAlarm);
      break;
    case Extended(kScanF8):
      ExitDoor(door, Goodbye::kSay);
    case Extended(kScanF9):
      ToggleLocalDisplay(door);
      break;
    case Extended(kScanF10):
      if (door.state.ChatActive != 1) SysopChat(door);
      break;
    case Extended(kScanAltX):
      ToggleNextFlag(door, "X");
      break;
    case Extended(kScanAltN):
      ToggleNextFlag(door, "N");
      break;
    case kEscapeKey:
      // GetInput sees this and returns at once: the chat is over.
      if (door.state.ChatActive == 1) door.state.InputResult = "\x1b";
      break;
    default:
      break;  // no sysop effect
  }
}

}  // namespace knowloft
