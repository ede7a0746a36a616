/*
 * Feeds bytes to libvterm and reads the resulting screen back cell by cell. Readers of the screen
 * go through CellAt, which turns 1-based positions into libvterm's 0-based ones, and Row builds on
 * Text. What the emulator answers while it takes input is collected in replies_ through OnOutput.
 */
#include "support/caller_terminal.h"

#include <vterm.h>

#include "platform/cp437.h"

namespace knowloft::testing {

namespace {

// ANSI colour index (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
// 6 cyan, 7 white) to the PC's numbering.
int PcColour(int ansi) {
  // The two numberings swap the red and blue bits: yellow is 3 (binary 011) in ANSI and 6 (110) on
  // the PC.
  static const int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kMap[ansi & 7];
}

void OnOutput(const char* s, size_t len, void* user) {
  static_cast<std::string*>(user)->append(s, len);
}

VTermScreenCell CellAt(VTermScreen* screen, int row, int col) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen, VTermPos{row - 1, col - 1}, &cell);
  return cell;
}

}  // namespace

CallerTerminal::CallerTerminal(int rows, int cols, bool utf8) : utf8_(utf8) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, utf8 ? 1 : 0);
  // libvterm keeps the address of replies_, so the object must stay where it was built.
  vterm_output_set_callback(vt_, OnOutput, &replies_);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_reset(screen_, 1);
}

// Freeing the VTerm frees its screen as well, so screen_ must not be released separately.
CallerTerminal::~CallerTerminal() { vterm_free(vt_); }

void CallerTerminal::Feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

std::string CallerTerminal::Text(int row, int col, int length) const {
  std::string out;
  for (int c = col; c < col + length; ++c) {
    VTermScreenCell cell = CellAt(screen_, row, c);
    uint32_t ch = cell.chars[0];
    // A cell that was never written, or was erased, holds 0 and counts as a blank.
    if (ch == 0)
      out += ' ';
    else if (utf8_)
      out += Utf8Of(ch);
    else
      out += static_cast<char>(ch & 0xff);
  }
  return out;
}

std::string CallerTerminal::Row(int row) const {
  int rows, cols;
  vterm_get_size(vt_, &rows, &cols);
  std::string text = Text(row, 1, cols);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int CallerTerminal::Foreground(int row, int col) const {
  VTermScreenCell cell = CellAt(screen_, row, col);
  // A default or RGB colour counts as 7. Bold yellow, ANSI 3, gives 6 + 8 = 14.
  int base = VTERM_COLOR_IS_INDEXED(&cell.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)
                 ? PcColour(cell.fg.indexed.idx)
                 : 7;
  return base + (cell.attrs.bold ? 8 : 0);
}

int CallerTerminal::Background(int row, int col) const {
  VTermScreenCell cell = CellAt(screen_, row, col);
  if (!VTERM_COLOR_IS_INDEXED(&cell.bg) || VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) return 0;
  return PcColour(cell.bg.indexed.idx);
}

bool CallerTerminal::Blink(int row, int col) const { return CellAt(screen_, row, col).attrs.blink; }

int CallerTerminal::cursor_row() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int CallerTerminal::cursor_col() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

}  // namespace knowloft::testing
