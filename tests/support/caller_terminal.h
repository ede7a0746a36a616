// What the caller sees: a real terminal emulator (libvterm), 80x25, fed with
// the bytes the caller received. Colours are read back as PC colour numbers
// (bold makes a colour bright), so tests speak the door's own colours.
#pragma once

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace knowloft::testing {

class CallerTerminal {
 public:
  // `utf8`: the terminal takes UTF-8, and Row and Text give UTF-8 back.
  CallerTerminal(int rows = 25, int cols = 80, bool utf8 = false);
  ~CallerTerminal();
  CallerTerminal(const CallerTerminal&) = delete;
  CallerTerminal& operator=(const CallerTerminal&) = delete;

  void Feed(std::string_view bytes);
  // The text of a row (1-based), trailing blanks removed; bytes above 127
  // come back as the code they were sent with.
  std::string Row(int row) const;
  // The text from (row, col) on, `length` cells.
  std::string Text(int row, int col, int length) const;
  int Foreground(int row, int col) const;  // 0..15
  int Background(int row, int col) const;  // 0..7
  bool Blink(int row, int col) const;
  int cursor_row() const;  // 1-based
  int cursor_col() const;
  // Answers the terminal sent back (cursor position reports).
  const std::string& replies() const { return replies_; }

 private:
  bool utf8_;
  VTerm* vt_;
  VTermScreen* screen_;
  std::string replies_;
};

}  // namespace knowloft::testing
