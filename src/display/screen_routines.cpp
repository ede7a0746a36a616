/*
 * Clears, marks and pauses the screens, keeping the caller's terminal and the local one in step.
 * Clearing sends sequences over the link and repeats them locally when LocalDisplay is on, with
 * CursorRow and CursorCol as the shared position. The letter and backspace routines touch local
 * cells alone.
 */
#include "display/screen_routines.h"

#include <algorithm>

#include "display/both_screens.h"
#include "display/display_text.h"
#include "display/status_line.h"
#include "serial/com.h"

namespace knowloft {

namespace {

// Each band of eight starts again at 0, so 12, 20 and 28 all give 4, while 32 and above give 0.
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
  // Set before ShowStatusLine runs, because that ends by moving the local cursor to CursorRow and
  // CursorCol.
  door.screen.CursorRow = 1;
  door.screen.CursorCol = 1;
  std::string clear = ColorSequence(door, 15, bg).Joined() + door.screen.EscChar + "[2J";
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
    ComSendString(door.link, sequence);
  }
  // The clearing worked at (row, col), so both cursors go back to the remembered position.
  DisplayText(door, "", {.row = door.screen.CursorRow, .col = door.screen.CursorCol});
  screen.MoveCursor(door.screen.CursorRow, door.screen.CursorCol);
}

void SaveScreen(Door& door, SavedScreen& cells, int /*page*/, int /*fast*/) {
  // The copy runs for the length of the source, which must not exceed the 2000 cells of
  // SavedScreen.
  const auto& source = door.platform.screen.cells();
  std::copy(source.begin(), source.end(), cells.begin());
}

void SplitAttribute(int& fgOut, int& bgOut, int attribute) {
  // Blink, bit 7, travels as 16 in the foreground: 0xCE gives fg 30 and bg 4, and
  // MakeAttribute(30, 4) returns 0xCE.
  fgOut = ((attribute & 0x80) ? 16 : 0) + (attribute & 0x0f);
  bgOut = (attribute >> 4) & 0x07;
}

int MakeAttribute(int fg, int bg) { return (bg & 15) * 16 + ((fg & 16) ? 128 : 0) + (fg & 15); }

void BigLetters(Door& door, std::string_view text, std::string_view fill, int row, int col,
                int attribute) {
  uint8_t fill_char = fill.empty() ? 219 : static_cast<uint8_t>(fill[0]);
  LocalScreen& screen = door.platform.screen;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = FontGlyph(static_cast<uint8_t>(text[i]));
    // Letters are eight columns wide, so with col 5 the third one starts at column 21.
    int left = col + 8 * static_cast<int>(i);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (glyph[y] & (0x80 >> x))
          screen.PutCell(row + y, left + x, fill_char, static_cast<uint8_t>(attribute));
  }
}

void LocalBackspace(Door& door, int& rowOut, int& colOut) {
  LocalScreen& screen = door.platform.screen;
  int row = screen.cursor_row(), col = screen.cursor_col();
  // Column 1 wraps to the end of the row above; at row 1, column 1 that cell itself is blanked.
  if (col > 1) {
    --col;
  } else if (row > 1) {
    --row;
    col = LocalScreen::kCols;
  }
  screen.PutCell(row, col, ' ', screen.attribute());
  screen.MoveCursor(row, col == LocalScreen::kCols ? col : col + 1);
  rowOut = row;
  colOut = col;
}

void DelaySeconds(Door& door, int n) {
  if (n <= 0) return;
  // Brings the console up to date before the sleep; one unit lasts 180000 / 182 = 989 ms.
  door.platform.console.Present(door.platform.screen);
  // n units of 18 ticks at 18.2 ticks per second.
  door.platform.clock.SleepMillis(static_cast<int>(n * 18 * 10000LL / 182));
}

void DosVersion(int& majorOut, int& minorOut) {
  // The door runs on a system that offers everything DOS 3 and later gave.
  majorOut = 7;
  minorOut = 10;
}

}  // namespace knowloft
