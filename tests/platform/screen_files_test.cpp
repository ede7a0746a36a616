// The shipped screen files, drawn the way the door sends them (the last
// byte of a file never goes out): the cells the game writes its own texts
// on must be blank, nothing may reach the status rows or scroll the caller's
// window, and the help text must suit the paging viewer as well as the raw
// sender.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/local_screen.h"

namespace knowloft {
namespace {

// A cell no screen file draws: where it survives, the file left the cell alone.
constexpr LocalScreen::Cell kUntouched = 0x4f01;
constexpr int kHelpLines = 20;

std::string ScreenFile(const std::string& name) {
  return ReadWholeFile(std::string(KNOWLOFT_SOURCE_DIR) + "/data/screens/" + name);
}

std::string SentBytes(const std::string& name) {
  std::string data = ScreenFile(name);
  if (!data.empty()) data.pop_back();
  return data;
}

// The sender makes the whole screen its window; `window_bottom` 23 is the
// caller's terminal, whose text window scrolls there.
LocalScreen Render(const std::string& bytes, bool prefilled = false, int window_bottom = 25) {
  LocalScreen screen;
  if (prefilled)
    for (int row = 1; row <= LocalScreen::kRows; ++row)
      for (int col = 1; col <= LocalScreen::kCols; ++col)
        screen.PutCell(row, col, kUntouched & 0xff, kUntouched >> 8);
  screen.SetWindow(1, window_bottom);
  screen.Write(bytes);
  return screen;
}

struct Span {
  int row, first, last;
};

struct ScreenCase {
  const char* name;
  std::vector<Span> game_text;  // where the game writes after sending the file
};

const Span kPressEnterRow{23, 1, 80};

const ScreenCase kScreens[] = {
    {"0001.DAT", {kPressEnterRow}},
    {"0009.DAT",
     {{4, 12, 30},
      {4, 59, 70},
      {7, 13, 29},
      {9, 13, 29},
      {11, 13, 29},
      {13, 13, 29},
      {15, 13, 29},
      {17, 13, 29},
      {22, 50, 79}}},
    {"0002.DAT",
     {{4, 2, 80},
      {8, 6, 33},
      {9, 6, 33},
      {10, 6, 33},
      {11, 6, 33},
      {13, 30, 32},
      {19, 5, 14},
      {19, 17, 25},
      {19, 42, 48},
      {19, 51, 58},
      {21, 4, 40},
      kPressEnterRow}},
    {"DONE.DAT", {kPressEnterRow}},
    {"HELP.DAT", {kPressEnterRow}},
    {"0003.DAT", {}},
    {"0006.DAT", {}},
    {"0005.DAT", {}},
};

void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.name; }

class ScreenFiles : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenFiles, LeaveTheCellsOfTheGamesTextsBlank) {
  LocalScreen screen = Render(SentBytes(GetParam().name));
  for (const Span& span : GetParam().game_text) {
    for (int col = span.first; col <= span.last; ++col) {
      EXPECT_EQ(screen.CharAt(span.row, col), ' ') << "row " << span.row << " col " << col;
      EXPECT_EQ(screen.AttributeAt(span.row, col) & 0xf0, 0)
          << "row " << span.row << " col " << col;
    }
  }
}

// A character in the last cell of row 23, or a line end on it, scrolls the
// caller's window; rows 24 and 25 are the sysop's status rows.
TEST_P(ScreenFiles, StayAboveTheStatusRowsAndNeverScrollTheCallersWindow) {
  const std::string bytes = SentBytes(GetParam().name);
  LocalScreen screen = Render(bytes, true);
  for (int col = 1; col <= LocalScreen::kCols; ++col) {
    EXPECT_EQ(screen.At(24, col), kUntouched) << "row 24 col " << col;
    EXPECT_EQ(screen.At(25, col), kUntouched) << "row 25 col " << col;
  }
  EXPECT_EQ(screen.At(23, 80), kUntouched);
  EXPECT_TRUE(Render(bytes, true, 23) == screen) << "the picture scrolls in a 23-row window";
}

// Only what every caller's terminal knows: positioning and the basic colours.
// The help text has no positioning at all: the viewer sends it line by line
// from wherever the cursor is, and a cursor move would make it an animation.
TEST_P(ScreenFiles, UseOnlyPositioningAndTheBasicColours) {
  const std::string data = ScreenFile(GetParam().name);
  const bool help = std::string(GetParam().name) == "HELP.DAT";
  for (size_t at = data.find('\x1b'); at != std::string::npos; at = data.find('\x1b', at + 1)) {
    size_t final_at = data.find_first_not_of("0123456789;", at + 2);
    ASSERT_NE(final_at, std::string::npos);
    ASSERT_EQ(data[at + 1], '[') << "at byte " << at;
    char final = data[final_at];
    std::string params = data.substr(at + 2, final_at - at - 2);
    if (final == 'H' && !help) continue;
    ASSERT_EQ(final, 'm') << "sequence ESC [" << params << final << " at byte " << at;
    size_t start = 0;
    while (start <= params.size()) {
      size_t end = std::min(params.find(';', start), params.size());
      int p = end > start ? std::stoi(params.substr(start, end - start)) : 0;
      EXPECT_TRUE(p == 0 || p == 1 || p == 5 || (p >= 30 && p <= 37) || (p >= 40 && p <= 47))
          << "SGR " << p << " at byte " << at;
      start = end + 1;
    }
  }
  for (size_t i = 0; i + 1 < data.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(data[i]);
    bool allowed = byte >= 32 || byte == 27 || (help && (byte == '\r' || byte == '\n'));
    EXPECT_TRUE(allowed) << "control byte " << int(byte) << " at " << i;
  }
}

// The sender drops a file's last byte; in the pictures that is a DOS
// end-of-file mark after the closing colour reset. The help text is also
// shown by the viewer, which would send such a mark to the caller, so there
// the dropped byte is the final line feed.
TEST_P(ScreenFiles, BeginAndEndWithAColourReset) {
  const std::string data = ScreenFile(GetParam().name);
  const std::string tail =
      std::string(GetParam().name) == "HELP.DAT" ? "\x1b[0m\r\n" : "\x1b[0m\x1a";
  EXPECT_TRUE(data.starts_with("\x1b[0m"));
  EXPECT_TRUE(data.ends_with(tail));
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScreenFiles, ::testing::ValuesIn(kScreens), [](const auto& info) {
  std::string name = info.param.name;
  return name.substr(0, name.find('.'));
});

// The viewer asks "ENTER or E" after 21 lines and then clears the screen,
// so a 21st line would leave the help behind a blank page. The frame is as
// wide as the other screens', its right edge in column 80; the line end that
// follows must not push a line onto the row below.
TEST(HelpScreen, FitsOnePageOfTheViewerInAFullWidthFrameWithoutWrapping) {
  std::vector<std::string> lines =
      ReadTextLines(std::string(KNOWLOFT_SOURCE_DIR) + "/data/screens/HELP.DAT");
  ASSERT_LE(lines.size(), static_cast<size_t>(kHelpLines));
  LocalScreen screen = Render(ScreenFile("HELP.DAT"), true);
  const int last = static_cast<int>(lines.size());
  constexpr uint8_t kTopRight = 0xbb, kSide = 0xba, kBottomRight = 0xbc;  // code page 437
  for (int row = 1; row <= last; ++row) {
    const uint8_t edge = row == 1 ? kTopRight : row == last ? kBottomRight : kSide;
    EXPECT_EQ(screen.CharAt(row, 80), edge) << "line " << row << " ends short of column 80";
  }
  for (int row = last + 1; row <= LocalScreen::kRows; ++row)
    EXPECT_EQ(screen.At(row, 1), kUntouched) << "a line wrapped onto row " << row;
}

// DONE.DAT comes straight after a verdict, over the question screen, with
// no clear in between: it has to cover everything above the prompt row.
TEST(DoneScreen, CoversTheQuestionScreenWhole) {
  LocalScreen screen = Render(SentBytes("DONE.DAT"), true);
  for (int row = 1; row <= 22; ++row)
    for (int col = 1; col <= LocalScreen::kCols; ++col)
      EXPECT_NE(screen.At(row, col), kUntouched) << "row " << row << " col " << col;
}

}  // namespace
}  // namespace knowloft
