// The sysop's terminal through ncurses: the local screen is drawn cell by
// cell as it changes (code page 437 shown as Unicode when the terminal
// speaks UTF-8, through the terminal's line-drawing set otherwise; a
// terminal smaller than 80x25 says so on its last row), and keys are read without waiting and
// decoded into PC key texts. The terminal is given back whenever this object goes away, with the
// last screen's text printed on it, so the sysop still reads how the call ended (the goodbye, an
// error) after the program has gone.
#pragma once

#include <array>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/console_keys.h"
#include "platform/local_screen.h"

struct screen;  // ncurses' SCREEN

namespace knowloft {

class CursesConsole : public Console {
 public:
  // Takes over the terminal on `in` and `out` (the locale's character set
  // must already be set); `terminal_type` null means $TERM. Null when
  // ncurses cannot drive that terminal.
  static std::unique_ptr<CursesConsole> Open(FILE* in, FILE* out,
                                             const char* terminal_type = nullptr);
  ~CursesConsole() override;
  CursesConsole(const CursesConsole&) = delete;
  CursesConsole& operator=(const CursesConsole&) = delete;

  void Present(const LocalScreen& screen) override;
  std::string ReadKey() override;
  int KeyFd() const override { return gone_ ? -1 : key_fd_; }
  void Suspend() override;
  void Resume() override;
  void TerminalGone() override;
  bool headless() const override { return gone_; }

 private:
  CursesConsole(::screen* terminal, FILE* out, int key_fd, bool unicode);
  void PrintLastScreen();
  void SetUpColours();
  void DrawCell(int row, int col, LocalScreen::Cell cell);
  void DrawAll();
  void ShowSizeNotice();
  void PlaceCursor(int row, int col, bool visible);
  std::optional<TerminalKey> NextTerminalKey();
  // True when a key arrives within `ms`.
  bool AwaitInput(int ms) const;
  void PushBack(const TerminalKey& key);

  ::screen* terminal_;
  FILE* out_;
  int key_fd_;
  bool gone_ = false;
  bool unicode_;
  bool suspended_ = false;
  bool redraw_all_ = true;
  int cursor_shown_ = -1;  // what curs_set was last given; -1 before the first
  int beeps_sounded_ = 0;
  std::array<LocalScreen::Cell, LocalScreen::kRows * LocalScreen::kCols> shown_{};
  int shown_row_ = 1, shown_col_ = 1;
  bool shown_cursor_visible_ = true;
  std::terminate_handler previous_terminate_;
};

}  // namespace knowloft
