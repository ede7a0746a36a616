/*
 * Blanks the cell before the local cursor, keeping the current attribute.
 */
#include "display/local_backspace.h"

namespace knowloft {

void LocalBackspace(Door& door, int& rowOut, int& colOut) {
  LocalScreen& screen = door.platform.screen;
  int row = screen.cursor_row(), col = screen.cursor_col();
  // At row 1, column 1 neither branch applies, and that cell itself is blanked.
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

}  // namespace knowloft
