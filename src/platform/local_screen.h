// The sysop's 80x25 text screen as a value: character cells (character code
// in the low byte, attribute in the high byte), a cursor, a text window that
// clears and scrolls, and the console text stream, which interprets the ANSI
// sequences the door writes. The console renderer draws this model; tests
// read it directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace knowloft {

class LocalScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  using Cell = uint16_t;

  LocalScreen();

  // Console text stream: printable bytes go to the cursor cell in the
  // current attribute and advance it (a write past column 80 wraps to the
  // next row, and a line feed on the window's last row scrolls the window).
  // CR, LF, BS, TAB and BEL act as on a terminal (BEL only counts a beep);
  // ESC sequences: SGR 0/1/5/30-37/40-47, "H"/"f" positioning, A/B/C/D
  // moves, "2J" (clears the window, cursor home), "K" (to end of line),
  // "s"/"u" save and restore. Unknown sequences are consumed and ignored.
  void Write(std::string_view bytes);

  // Cursor, 1-based; positions outside the screen are clamped.
  void MoveCursor(int row, int col);
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  void SetCursorVisible(bool visible) { cursor_visible_ = visible; }
  bool cursor_visible() const { return cursor_visible_; }

  // Colour for following writes: fg 0..15, or 16..31 for (fg - 16) blinking;
  // bg 0..7.
  void SetColor(int fg, int bg);
  void SetAttribute(uint8_t attribute) { attribute_ = attribute; }
  uint8_t attribute() const { return attribute_; }

  // The text window (rows that clear and scroll), 1-based and inclusive.
  void SetWindow(int top, int bottom);
  int window_top() const { return top_; }
  int window_bottom() const { return bottom_; }
  // Fills the window with blanks in the current attribute; cursor to its
  // top-left corner.
  void ClearWindow();

  // Direct cell access, independent of cursor and colour.
  void PutCell(int row, int col, uint8_t ch, uint8_t attribute);
  Cell At(int row, int col) const;
  uint8_t CharAt(int row, int col) const { return At(row, col) & 0xff; }
  uint8_t AttributeAt(int row, int col) const { return At(row, col) >> 8; }
  // The characters of one row (80 bytes, trailing blanks kept).
  std::string RowText(int row) const;
  const std::array<Cell, kRows * kCols>& cells() const { return cells_; }

  // Local beep: counted, so the renderer can sound it once.
  void Beep() { ++beeps_; }
  int beeps() const { return beeps_; }

  bool operator==(const LocalScreen& other) const { return cells_ == other.cells_; }

 private:
  // The console text stream's parser: each byte's class and the current
  // state choose one action and the next state.
  enum class ParseState : uint8_t { kText, kEscape, kEscapeIntermediate, kCsi, kCsiIgnore };
  enum class ParseAction : uint8_t { kIgnore, kPrint, kExecute, kBeginSequence, kParam, kDispatch };
  struct Transition {
    ParseAction action;
    ParseState next;
  };
  static Transition NextTransition(ParseState state, uint8_t byte);
  static constexpr int kMaxParams = 16;

  void Consume(uint8_t byte);
  bool TakeCsi(const uint8_t*& next, const uint8_t* end);
  void PutChar(uint8_t ch);
  void PutRun(const uint8_t* chars, size_t count);
  void Execute(uint8_t control);
  void LineFeed();
  void ScrollWindowUp();
  void FillRow(int row, int from_col);
  void CollectParam(uint8_t byte);
  int Param(int index, int if_zero) const;
  void RunCsi(char final);
  void Sgr();
  Cell& CellRef(int row, int col) { return cells_[(row - 1) * kCols + (col - 1)]; }
  Cell Blank() const { return static_cast<Cell>(attribute_ << 8 | ' '); }

  std::array<Cell, kRows * kCols> cells_;
  int row_ = 1, col_ = 1;
  bool wrap_pending_ = false;
  bool cursor_visible_ = true;
  uint8_t attribute_ = 0x07;
  int top_ = 1, bottom_ = kRows;
  int saved_row_ = 1, saved_col_ = 1;
  int beeps_ = 0;
  ParseState state_ = ParseState::kText;
  std::array<int, kMaxParams> params_{};
  int param_index_ = 0;
};

}  // namespace knowloft
