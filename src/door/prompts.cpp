#include "door/prompts.h"

#include <algorithm>

#include "display/both_screens.h"
#include "display/clearing.h"
#include "display/display_text.h"
#include "display/pause.h"
#include "door/get_input.h"
#include "platform/files.h"
#include "platform/text.h"
#include "serial/com.h"

namespace knowloft {

namespace {

constexpr int kPageLines = 21;
constexpr int64_t kBlockSize = 256;

bool AnsiCaller(const Door& door) { return door.caller.AnsiMode == kOn; }

void ReportMissingFile(Door& door) {
  NewLines(door, 1);
  DisplayText(door, "File not found!", {.fg = 12, .bell = 1, .newline = 1, .centre = 1});
  DelaySeconds(door, 2);
}

// The viewer's test for a file that draws with cursor movements: it must go
// out in one piece, not paged.
bool IsAnimated(const std::vector<std::string>& lines) {
  for (const auto& line : lines) {
    std::string upper = ToUpper(line);
    for (const char* move : {"\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1b[S"})
      if (upper.find(move) != std::string::npos) return true;
  }
  return false;
}

void ShowAnimated(Door& door, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line;
  WriteLocal(door, text + "\r\n");
  SendToCaller(door, text + std::string(1, '\0'));
  door.screen.CursorRow = static_cast<int16_t>(std::clamp<size_t>(lines.size(), 1, 23));
}

void ShowPaged(Door& door, const std::vector<std::string>& lines) {
  int counter = 1;
  for (const auto& line : lines) {
    if (door.caller.LocalDisplay == kOn) {
      door.platform.screen.SetColor(15, 0);
      door.platform.screen.Write(line + "\r\n");
    }
    SendToCaller(door, line + std::string(1, '\0') + door.screen.CrLf);
    door.screen.CursorRow = static_cast<int16_t>(std::min(door.screen.CursorRow + 1, 23));
    door.screen.CursorCol = 1;
    if (++counter > kPageLines) {
      PressEnterOrExit(door);
      if (ToUpper(door.state.InputResult) == "E") return;
      counter = 1;
      ClearScreen(door);
    }
  }
}

}  // namespace

void PressEnter(Door& door) {
  ScreenState& s = door.screen;
  if (s.CursorRow == 23) NewLines(door, 1);
  int16_t row = s.CursorRow, col = s.CursorCol;
  if (AnsiCaller(door)) {
    ClearToEol(door, 23, 1);
    DisplayText(door, " Press (%}ENTER}) to Continue ",
                {.fg = 12, .row = 23, .col = 1, .centre = 1, .markup = 1});
  } else {
    if (s.CursorRow < 23) NewLines(door, 1);
    DisplayText(door, std::string(27, ' ') + " Press (ENTER) to Continue ", {.fg = 15});
  }
  door.state.NoFinalNewline = 1;
  GetInput(door, {.maxLength = 80, .promptFg = 11});
  if (AnsiCaller(door)) {
    ClearToEol(door, 23, 1);
    s.CursorRow = row;
    s.CursorCol = col;
  }
}

void PressEnterOrExit(Door& door) {
  ScreenState& s = door.screen;
  if (s.CursorRow == 23)
    NewLines(door, 1);
  else
    ClearToEol(door, 23, 1);
  int16_t row = s.CursorRow, col = s.CursorCol;
  if (AnsiCaller(door)) {
    DisplayText(door, " Press (%}ENTER}) to Continue or (%}E}) to Exit ",
                {.fg = 12, .row = 23, .col = 1, .centre = 1, .markup = 1});
  } else {
    if (s.CursorRow < 23) NewLines(door, 1);
    DisplayText(door, std::string(20, ' ') + "Press (ENTER) to Continue or (E) to Exit",
                {.fg = 15, .newline = 1});
  }
  door.state.NoFinalNewline = 1;
  GetInput(door, {.maxLength = 1, .echoFg = 10, .autoFinish = 1, .promptFg = 11});
  if (AnsiCaller(door)) {
    ClearToEol(door, 23, 1);
    s.CursorRow = row;
    s.CursorCol = col;
  }
}

void ShowTextFile(Door& door, std::string_view name) {
  std::string file = Trim(name);
  if (!FileExists(file)) {
    ReportMissingFile(door);
    return;
  }
  DisplayText(door, "", {.fg = 15, .row = 1, .col = 1});
  std::vector<std::string> lines = ReadTextLines(file);
  if (IsAnimated(lines))
    ShowAnimated(door, lines);
  else
    ShowPaged(door, lines);
}

void SendRawFile(Door& door, std::string_view name) {
  std::string file = Trim(name);
  if (!FileExists(file)) {
    ReportMissingFile(door);
    return;
  }
  LocalScreen& screen = door.platform.screen;
  screen.SetWindow(1, 25);
  std::string data = ReadWholeFile(file);
  const int64_t length = static_cast<int64_t>(data.size());
  int64_t position = 1;
  for (bool last = false; !last;) {
    door.platform.console.ReadKey();  // keys typed meanwhile are dropped
    int64_t count = kBlockSize;
    if (position + kBlockSize > length) {
      count = std::max<int64_t>(length - position, 0);
      last = true;
    }
    std::string_view block = std::string_view(data).substr(
        static_cast<size_t>(std::min(position - 1, length)), static_cast<size_t>(count));
    position = last ? length : position + kBlockSize;
    if (door.caller.LocalDisplay == kOn) screen.Write(block);
    if (door.caller.LocalMode == 0 && !block.empty()) ComSendScreenFile(door.link, block);
  }
  screen.SetWindow(1, 23);
}

}  // namespace knowloft
