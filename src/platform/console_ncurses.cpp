#include "platform/console_ncurses.h"

#include <langinfo.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/deferred_console.h"

namespace knowloft {

namespace {

// Long enough for an escape sequence (an arrow key, an Alt key) to arrive
// as one over a slow SSH link, short enough that a lone ESC feels
// immediate.
constexpr int kEscapeDelayMs = 100;
// The characters after ESC of the longest key sequence the door knows.
constexpr size_t kLongestSequence = 4;
// Keys that mean nothing to the door are skipped, but never endlessly.
constexpr int kMaxSkippedKeys = 16;

constexpr short kCursesColourOfPc[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                        COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Every combination has its own pair, white on black included: the
// terminal's default colours (pair 0) need not be the PC's. A terminal with
// too few pairs shows the combinations it lacks in its default colours.
short PairOf(int fg, int bg) { return static_cast<short>(1 + bg * 8 + fg); }

// A program that dies on an uncaught exception never runs the console's
// destructor; the sysop still gets a usable terminal back.
void RestoreTerminalThenTerminate() {
  endwin();
  __gnu_cxx::__verbose_terminate_handler();
}

// A box as plain text, for the last screen printed on a terminal without
// Unicode (its line-drawing set is gone with ncurses).
char PlainTextOf(uint8_t code) {
  switch (Cp437LineDrawing(code)) {
    case 'q':
      return '-';
    case 'x':
      return '|';
    case 'a':
    case '0':
      return '#';
    case 'l':
    case 'k':
    case 'm':
    case 'j':
    case 't':
    case 'u':
    case 'w':
    case 'v':
    case 'n':
      return '+';
    default:
      return '?';
  }
}

bool LocaleIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

}  // namespace

std::unique_ptr<CursesConsole> CursesConsole::Open(FILE* in, FILE* out, const char* terminal_type) {
  SCREEN* terminal = newterm(terminal_type, out, in);
  if (terminal == nullptr) return nullptr;
  return std::unique_ptr<CursesConsole>(
      new CursesConsole(terminal, out, fileno(in), LocaleIsUtf8()));
}

CursesConsole::CursesConsole(::screen* terminal, FILE* out, int key_fd, bool unicode)
    : terminal_(terminal), out_(out), key_fd_(key_fd), unicode_(unicode) {
  set_term(terminal_);
  raw();
  noecho();
  nonl();
  nodelay(stdscr, TRUE);
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  SetUpColours();
  previous_terminate_ = std::set_terminate(RestoreTerminalThenTerminate);
}

CursesConsole::~CursesConsole() {
  std::set_terminate(previous_terminate_);
  set_term(terminal_);
  if (!gone_) {
    endwin();
    PrintLastScreen();
  }
  delscreen(terminal_);
}

// The text rows of the screen last drawn, up to the last one that holds
// anything, as the terminal shows text (code page 437 as Unicode when it
// speaks UTF-8); colours and the status rows stay behind.
void CursesConsole::PrintLastScreen() {
  std::vector<std::string> rows;
  for (int row = 1; row <= LocalScreen::kRows - 2; ++row) {
    std::string text;
    for (int col = 1; col <= LocalScreen::kCols; ++col) {
      uint8_t code = shown_[(row - 1) * LocalScreen::kCols + (col - 1)] & 0xff;
      char32_t glyph = code < 32 ? U' ' : Cp437ToUnicode(code);
      if (!unicode_ && glyph > 126) glyph = static_cast<char32_t>(PlainTextOf(code));
      text += Utf8Of(glyph);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    rows.push_back(text);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  for (const std::string& row : rows) std::fprintf(out_, "%s\n", row.c_str());
  std::fflush(out_);
}

void CursesConsole::TerminalGone() {
  if (gone_) return;
  set_term(terminal_);
  endwin();  // a terminal still there (a SIGHUP sent by hand) is given back
  gone_ = true;
}

void CursesConsole::SetUpColours() {
  if (!has_colors()) return;
  start_color();
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 8; ++fg)
      if (PairOf(fg, bg) < COLOR_PAIRS)
        init_pair(PairOf(fg, bg), kCursesColourOfPc[fg], kCursesColourOfPc[bg]);
}

void CursesConsole::Present(const LocalScreen& screen) {
  if (gone_) return;
  set_term(terminal_);
  for (int row = 1; row <= LocalScreen::kRows; ++row)
    for (int col = 1; col <= LocalScreen::kCols; ++col) {
      LocalScreen::Cell& shown = shown_[(row - 1) * LocalScreen::kCols + (col - 1)];
      LocalScreen::Cell cell = screen.At(row, col);
      if (cell == shown && !redraw_all_) continue;
      shown = cell;
      if (!suspended_) DrawCell(row, col, cell);
    }
  shown_row_ = screen.cursor_row();
  shown_col_ = screen.cursor_col();
  shown_cursor_visible_ = screen.cursor_visible();
  if (suspended_) return;  // drawn in full on Resume
  redraw_all_ = false;
  ShowSizeNotice();
  PlaceCursor(shown_row_, shown_col_, shown_cursor_visible_);
  wrefresh(stdscr);
  for (int i = beeps_sounded_; i < screen.beeps(); ++i) beep();
  beeps_sounded_ = screen.beeps();
}

// Cells beyond a terminal smaller than 80x25 are not drawn. Writing the
// terminal's bottom-right cell reports an error because the cursor cannot
// move past it, although the cell is drawn; so the result is not checked.
void CursesConsole::DrawCell(int row, int col, LocalScreen::Cell cell) {
  if (row > LINES || col > COLS) return;
  uint8_t code = cell & 0xff, attribute = cell >> 8;
  int fg = attribute & 7, bg = (attribute >> 4) & 7;
  char32_t glyph = Cp437ToUnicode(code);
  attr_t attrs = ((attribute & 0x08) ? A_BOLD : 0) | ((attribute & 0x80) ? A_BLINK : 0);
  short pair = has_colors() && PairOf(fg, bg) < COLOR_PAIRS ? PairOf(fg, bg) : 0;
  if (!has_colors() && bg != 0) attrs |= A_REVERSE;
  if (!unicode_ && glyph > 126) {
    // A terminal without Unicode (LANG=C) still draws boxes with its own
    // line-drawing set; only what that set lacks becomes "?".
    char line = Cp437LineDrawing(code);
    chtype shown = line != 0 ? NCURSES_ACS(line) : static_cast<chtype>('?');
    mvwaddch(stdscr, row - 1, col - 1, shown | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
    return;
  }
  wchar_t text[2] = {static_cast<wchar_t>(glyph), 0};
  cchar_t drawn;
  setcchar(&drawn, text, attrs, pair, nullptr);
  mvwadd_wch(stdscr, row - 1, col - 1, &drawn);
}

// A terminal smaller than the PC's screen would cut the status rows and the
// right-hand columns off without a word: its last row says so instead.
void CursesConsole::ShowSizeNotice() {
  if (LINES >= LocalScreen::kRows && COLS >= LocalScreen::kCols) return;
  std::string notice = "Terminal " + std::to_string(COLS) + "x" + std::to_string(LINES) +
                       ", door needs 80x25: part not shown";
  notice.resize(static_cast<size_t>(std::max(COLS, 0)), ' ');
  wattr_set(stdscr, A_REVERSE, 0, nullptr);
  mvwaddnstr(stdscr, LINES - 1, 0, notice.c_str(), COLS - 1);
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
}

void CursesConsole::DrawAll() {
  for (int row = 1; row <= LocalScreen::kRows; ++row)
    for (int col = 1; col <= LocalScreen::kCols; ++col)
      DrawCell(row, col, shown_[(row - 1) * LocalScreen::kCols + (col - 1)]);
}

// A terminal that cannot hide its cursor just shows it.
void CursesConsole::PlaceCursor(int row, int col, bool visible) {
  wmove(stdscr, std::min(row, LINES) - 1, std::min(col, COLS) - 1);
  int wanted = visible ? 1 : 0;
  if (wanted != cursor_shown_) curs_set(wanted);
  cursor_shown_ = wanted;
}

std::string CursesConsole::ReadKey() {
  if (gone_) return "";
  set_term(terminal_);
  for (int skipped = 0; skipped < kMaxSkippedKeys; ++skipped) {
    std::optional<TerminalKey> first = NextTerminalKey();
    if (!first) return "";
    if (first->is_key_code && first->value == KEY_RESIZE) {
      redraw_all_ = true;  // ncurses has taken the new size; draw everything again
      continue;
    }
    TerminalKey keys[kLongestSequence + 1] = {*first};
    size_t count = 1;
    if (!first->is_key_code && first->value == 27) {
      // The rest of a sequence may still be on its way (a slow link).
      while (count <= kLongestSequence) {
        std::optional<TerminalKey> next = NextTerminalKey();
        if (!next && count == 1 && AwaitInput(kEscapeDelayMs)) next = NextTerminalKey();
        if (!next) break;
        keys[count++] = *next;
      }
    }
    DecodedKey key = DecodeTerminalKey(std::span<const TerminalKey>(keys, count));
    for (size_t i = count; i > key.used; --i) PushBack(keys[i - 1]);
    if (!key.text.empty()) return key.text;
  }
  return "";
}

bool CursesConsole::AwaitInput(int ms) const {
  pollfd ready{key_fd_, POLLIN, 0};
  return ::poll(&ready, 1, ms) == 1;
}

std::optional<TerminalKey> CursesConsole::NextTerminalKey() {
  wint_t ch = 0;
  int kind = wget_wch(stdscr, &ch);
  if (kind == ERR) return std::nullopt;
  return TerminalKey{kind == KEY_CODE_YES, static_cast<int32_t>(ch)};
}

void CursesConsole::PushBack(const TerminalKey& key) {
  if (key.is_key_code)
    ungetch(key.value);
  else
    unget_wch(static_cast<wchar_t>(key.value));
}

void CursesConsole::Suspend() {
  if (gone_) return;
  set_term(terminal_);
  endwin();
  suspended_ = true;
}

// The shell has written over the terminal, so nothing on it can be trusted:
// every cell is drawn again on a cleared screen.
void CursesConsole::Resume() {
  if (gone_) return;
  set_term(terminal_);
  suspended_ = false;
  clearok(curscr, TRUE);
  DrawAll();
  cursor_shown_ = -1;  // the shell may have left the cursor either way
  PlaceCursor(shown_row_, shown_col_, shown_cursor_visible_);
  wrefresh(stdscr);
}

std::unique_ptr<Console> MakeTerminalConsole(bool force_headless) {
  const bool terminal = !force_headless && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  auto make = [terminal]() -> std::unique_ptr<Console> {
    if (terminal) {
      std::setlocale(LC_CTYPE, "");  // the sysop's terminal decides how glyphs are sent
      if (std::unique_ptr<CursesConsole> console = CursesConsole::Open(stdin, stdout))
        return console;
    }
    return std::make_unique<HeadlessConsole>();
  };
  return std::make_unique<DeferredConsole>(make, terminal);
}

}  // namespace knowloft
