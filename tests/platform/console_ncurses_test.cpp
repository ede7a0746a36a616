// The ncurses console on a real pseudo-terminal, its output fed to a real
// terminal emulator (libvterm, UTF-8) to see what the sysop would see.
#include "platform/console_ncurses.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <thread>

namespace knowloft {
namespace {

// What the terminal got up to now: a marker is written after it (the pty
// keeps the order) and everything before the marker is taken.
std::string ReceivedFrom(int master, int slave) {
  const std::string marker = "\x1b]999;end of output\x07";
  EXPECT_EQ(write(slave, marker.data(), marker.size()), static_cast<ssize_t>(marker.size()));
  std::string out;
  char buffer[4096];
  pollfd ready{master, POLLIN, 0};
  while (out.find(marker) == std::string::npos && poll(&ready, 1, 5000) > 0) {
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  size_t end = out.find(marker);
  EXPECT_NE(end, std::string::npos) << "the terminal's output stopped";
  return out.substr(0, end);
}

class SysopTerminal {
 public:
  SysopTerminal() : vt_(vterm_new(25, 80)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~SysopTerminal() { vterm_free(vt_); }
  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  VTermScreenCell Cell(int row, int col) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
    return cell;
  }
  char32_t Glyph(int row, int col) const { return Cell(row, col).chars[0]; }
  VTermPos Cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

int Indexed(const VTermColor& colour) {
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
}

class CursesConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::setlocale(LC_CTYPE, Locale());
    unsetenv("LINES");
    unsetenv("COLUMNS");
    winsize size = TerminalSize();
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    in_ = fdopen(dup(slave_), "r");
    out_ = fdopen(slave_, "w");
    console_ = CursesConsole::Open(in_, out_, "xterm-256color");
    ASSERT_NE(console_, nullptr);
  }
  virtual winsize TerminalSize() const { return {25, 80, 0, 0}; }
  virtual const char* Locale() const { return "C.UTF-8"; }
  void TearDown() override {
    console_.reset();
    std::fclose(in_);
    std::fclose(out_);
    close(master_);
  }
  std::string Show() {
    console_->Present(screen_);
    std::string bytes = Received();
    terminal_.Feed(bytes);
    return bytes;
  }
  std::string Received() { return ReceivedFrom(master_, slave_); }
  // The key text once the terminal has sent `bytes`.
  std::string KeyAfter(const std::string& bytes) {
    EXPECT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    pollfd ready{console_->KeyFd(), POLLIN, 0};
    EXPECT_EQ(poll(&ready, 1, 5000), 1);
    return console_->ReadKey();
  }

  int master_ = -1, slave_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  std::unique_ptr<CursesConsole> console_;
  LocalScreen screen_;
  SysopTerminal terminal_;
};

TEST_F(CursesConsoleTest, DrawsCellsWithPcColoursAndGlyphs) {
  screen_.SetColor(14, 1);
  screen_.Write("Hi\xc9\xcd");
  screen_.PutCell(1, 5, 24, 0x1e);     // the up-arrow picture, a control in the text stream
  screen_.PutCell(25, 80, 'Z', 0x8c);  // blinking bright red, the last cell
  screen_.MoveCursor(12, 7);
  Show();
  VTermScreenCell h = terminal_.Cell(1, 1);
  EXPECT_EQ(h.chars[0], U'H');
  EXPECT_TRUE(h.attrs.bold);
  EXPECT_EQ(Indexed(h.fg), 3);  // the terminal's yellow
  EXPECT_EQ(Indexed(h.bg), 4);  // and blue
  EXPECT_EQ(terminal_.Glyph(1, 3), U'╔');
  EXPECT_EQ(terminal_.Glyph(1, 4), U'═');
  EXPECT_EQ(terminal_.Glyph(1, 5), U'↑');
  VTermScreenCell blank = terminal_.Cell(2, 1);
  EXPECT_EQ(Indexed(blank.fg), 7);  // white on black given, not the terminal's default
  EXPECT_EQ(Indexed(blank.bg), 0);
  VTermScreenCell z = terminal_.Cell(25, 80);
  EXPECT_EQ(z.chars[0], U'Z');
  EXPECT_TRUE(z.attrs.blink);
  EXPECT_EQ(Indexed(z.fg), 1);
  EXPECT_EQ(terminal_.Cursor().row, 11);
  EXPECT_EQ(terminal_.Cursor().col, 6);
}

TEST_F(CursesConsoleTest, LaterPresentsSendOnlyWhatChanged) {
  screen_.Write("already shown");
  Show();
  EXPECT_EQ(Show(), "");
  screen_.PutCell(10, 10, 'Q', 0x07);
  SysopTerminal fresh;  // sees nothing but the second picture's bytes
  fresh.Feed(Show());
  EXPECT_EQ(terminal_.Glyph(10, 10), U'Q');
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      char32_t glyph = fresh.Glyph(row, col);
      if (row == 10 && col == 10)
        EXPECT_EQ(glyph, U'Q');
      else
        EXPECT_TRUE(glyph == 0 || glyph == U' ') << "redrawn at " << row << "," << col;
    }
}

TEST_F(CursesConsoleTest, SoundsEachNewBeepOnce) {
  Show();
  screen_.Write("\a\a");
  std::string bytes = Show();
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\a'), 2);
  EXPECT_EQ(Show().find('\a'), std::string::npos);
}

TEST_F(CursesConsoleTest, HidesTheCursorWhenTheModelDoes) {
  Show();
  screen_.SetCursorVisible(false);
  EXPECT_NE(Show().find("\x1b[?25l"), std::string::npos);
  screen_.SetCursorVisible(true);
  EXPECT_NE(Show().find("\x1b[?25h"), std::string::npos);
}

TEST_F(CursesConsoleTest, ResumeRedrawsEverything) {
  screen_.Write("before the shell");
  Show();
  console_->Suspend();
  terminal_.Feed(Received() + "\x1b[H\x1b[2J\x1b[3;1Hsysop$ ls");
  screen_.Write("!");  // changes made while suspended wait for the redraw
  console_->Present(screen_);
  console_->Resume();
  terminal_.Feed(Received());
  EXPECT_EQ(terminal_.Glyph(1, 1), U'b');
  EXPECT_EQ(terminal_.Glyph(1, 17), U'!');
  char32_t left_by_shell = terminal_.Glyph(3, 1);
  EXPECT_TRUE(left_by_shell == 0 || left_by_shell == U' ') << "the shell's text is still there";
}

TEST_F(CursesConsoleTest, ReadsKeysAsPcKeyTexts) {
  EXPECT_EQ(console_->ReadKey(), "");
  EXPECT_EQ(KeyAfter("y"), "y");
  EXPECT_EQ(KeyAfter("\r"), "\r");
  EXPECT_EQ(KeyAfter("\x7f"), "\b");
  EXPECT_EQ(KeyAfter("\xc3\xa9"), "\x82");  // é typed in UTF-8
  EXPECT_EQ(KeyAfter("\x1bOP"), ExtendedKey(kScanF1));
  EXPECT_EQ(KeyAfter("\x1b[21~"), ExtendedKey(kScanF10));
  EXPECT_EQ(KeyAfter("\x1bOA"), ExtendedKey(kScanUp));
  EXPECT_EQ(KeyAfter("\x1bOH"), ExtendedKey(kScanHome));
  EXPECT_EQ(KeyAfter("\x1bx"), ExtendedKey(kScanAltX));
  EXPECT_EQ(KeyAfter("\x1b"), "\x1b");
  EXPECT_EQ(KeyAfter("\x1b"
                     "5"),
            "\x1b");
  EXPECT_EQ(console_->ReadKey(), "5");  // what followed the ESC is not lost
  EXPECT_EQ(console_->ReadKey(), "");
}

// Over a slow SSH link the bytes of one key arrive apart: the console waits
// for the rest of the sequence instead of typing "[A".
TEST_F(CursesConsoleTest, AnArrowKeyWhoseBytesArriveApartIsStillOneKey) {
  std::thread late([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(write(master_, "[A", 2), 2);
  });
  std::string key = KeyAfter("\x1b");
  late.join();
  EXPECT_EQ(key, ExtendedKey(kScanUp));
  EXPECT_EQ(console_->ReadKey(), "");
}

class SmallTerminalTest : public CursesConsoleTest {
 protected:
  winsize TerminalSize() const override { return {10, 40, 0, 0}; }
};

TEST_F(SmallTerminalTest, DrawsWhatFits) {
  screen_.Write("\x1b[5;35HABCDEFGHIJ\x1b[24;1Hstatus");
  screen_.MoveCursor(12, 60);
  Show();
  EXPECT_EQ(terminal_.Glyph(5, 40), U'F');
  EXPECT_EQ(terminal_.Glyph(5, 41), 0u);
  EXPECT_EQ(terminal_.Cursor().row, 9);  // the cursor stays on the terminal
  EXPECT_EQ(terminal_.Cursor().col, 39);
}

TEST_F(SmallTerminalTest, SaysOnItsLastRowThatPartIsNotShown) {
  Show();
  std::string row;
  for (int col = 1; col <= 39; ++col) row += static_cast<char>(terminal_.Glyph(10, col));
  EXPECT_EQ(row.rfind("Terminal 40x10, door needs 80x25", 0), 0u) << row;
}

// A sysop's terminal under LANG=C: no Unicode, but the boxes of the screen
// files still come out as lines.
class PlainLocaleTest : public CursesConsoleTest {
 protected:
  const char* Locale() const override { return "C"; }
  void TearDown() override {
    CursesConsoleTest::TearDown();
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
};

TEST_F(PlainLocaleTest, BoxesAreDrawnWithTheTerminalsLineSet) {
  screen_.Write(
      "\xc9\xcd\xbb\xb3\xc5\x82"
      "A");
  Show();
  const std::u32string expected = U"┌─┐│┼?A";
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(terminal_.Glyph(1, static_cast<int>(i) + 1), expected[i]) << "column " << i + 1;
}

TEST_F(PlainLocaleTest, TheLastScreenPrintsItsBoxesAsPlainText) {
  screen_.Write(
      "\xc9\xcd\xbb\xb3\xc5\xb1\x82"
      "A");
  Show();
  console_.reset();  // the terminal is given back and the last screen printed
  const std::string printed = Received();
  EXPECT_NE(printed.find("+-+|+#?A"), std::string::npos) << printed;
}

TEST(TerminalConsole, HeadlessWhenAskedOrWithoutATerminal) {
  EXPECT_TRUE(MakeTerminalConsole(true)->headless());
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    EXPECT_TRUE(MakeTerminalConsole(false)->headless());
  }
}

}  // namespace
}  // namespace knowloft
