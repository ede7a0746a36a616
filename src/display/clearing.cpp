#include "display/clearing.h"

#include <string>

#include "display/both_screens.h"
#include "display/display_text.h"
#include "display/status_line.h"

namespace knowloft {

namespace {

int FoldBackground(int bg) {
  if (bg >= 8 && bg <= 15) return bg - 8;
  if (bg >= 16 && bg <= 23) return bg - 16;
  if (bg >= 24 && bg <= 31) return bg - 24;
  if (bg >= 32) return 0;
  return bg;
}

}  // namespace

void ClearScreen(Door& door, int& bg) {
  bg = FoldBackground(bg);
  door.screen.CursorRow = 1;
  door.screen.CursorCol = 1;
  // "2J" alone leaves the cursor where it was on most terminals of today:
  // the caller's text must start on row 1 as the door's cursor says.
  std::string clear = ColorSequence(door, 15, bg).Joined() + door.screen.EscChar + "[2J" +
                      door.screen.EscChar + "[H";
  SendToCaller(door, door.caller.AnsiMode == kOn ? clear : std::string("\f"));
  if (door.caller.LocalDisplay == kOn) {
    LocalScreen& screen = door.platform.screen;
    screen.MoveCursor(1, 1);
    if (door.caller.AnsiMode == kOn) {
      // Home instead of a line end after the clear: a screen file sent next
      // must start on row 1 locally too.
      screen.Write(clear);
      screen.MoveCursor(1, 1);
    } else {
      screen.ClearWindow();
    }
    ShowStatusLine(door);
  }
}

void ClearScreen(Door& door) {
  int bg = 0;
  ClearScreen(door, bg);
}

void ClearToEol(Door& door, int row, int col, int bg) {
  if (row < 1 || row > 23 || col < 1 || col > 80) return;
  std::string sequence = ColorSequence(door, 15, bg).Joined() + door.screen.EscChar + "[0K";
  LocalScreen& screen = door.platform.screen;
  if (door.caller.LocalDisplay == kOn) {
    // No line end after the sequence here: on the last row of the text
    // window it would scroll the sysop's view.
    screen.MoveCursor(row, col);
    screen.Write(sequence);
  }
  if (door.caller.LocalMode == 0) {
    DisplayText(door, "", {.row = row, .col = col});
    SendToCaller(door, sequence);
  }
  DisplayText(door, "", {.row = door.screen.CursorRow, .col = door.screen.CursorCol});
  screen.MoveCursor(door.screen.CursorRow, door.screen.CursorCol);
}

}  // namespace knowloft
