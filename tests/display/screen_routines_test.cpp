/*
 * Exercises clearing, local backspace, block letters and timed pauses through a single header,
 * with a caller connected before each fixture test. Clearing is checked on both the link and the
 * local screen, the others on the local screen or the test clock. The sent text is emptied
 * wherever an exact match follows.
 */
#include "display/screen_routines.h"

#include <gtest/gtest.h>

#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::DoorTest;

class ScreenRoutinesTest : public DoorTest {
 protected:
  ScreenRoutinesTest() { ConnectCaller(); }
};

TEST_F(ScreenRoutinesTest, ClearScreenFoldsTheBackgroundAndClearsBothSides) {
  struct Case {
    int bg, folded;
  } cases[] = {{12, 4}, {40, 0}, {3, 3}, {19, 3}, {27, 3}, {-2, -2}};
  // The folded background comes back through the argument: 12 - 8 = 4, 19 - 16 = 3 and 40 - 40 =
  // 0, with -2 left alone. CursorRow is moved to 9 first so that its return to 1 is visible.
  for (const auto& c : cases) {
    int bg = c.bg;
    tp.link.sent.clear();
    door.screen.CursorRow = 9;
    ClearScreen(door, bg);
    EXPECT_EQ(bg, c.folded);
    EXPECT_EQ(door.screen.CursorRow, 1);
    EXPECT_NE(tp.link.sent.find("\x1b[2J"), std::string::npos);
  }
  int bg = 4;
  tp.link.sent.clear();
  ClearScreen(door, bg);
  EXPECT_EQ(tp.link.sent, "\x1b[1;37;41m\x1b[2J");
  EXPECT_EQ(tp.screen.AttributeAt(10, 10) >> 4, 4);

  door.caller.AnsiMode = 0;
  tp.link.sent.clear();
  ClearScreen(door);
  EXPECT_EQ(tp.link.sent, "\f");
}

TEST_F(ScreenRoutinesTest, ClearToEolOnlyInsideTheTextArea) {
  tp.screen.MoveCursor(5, 1);
  tp.screen.Write("hello world");
  // Both calls are out of range, by row and by column, and must leave the link silent before the
  // valid call is tried.
  ClearToEol(door, 24, 1);
  ClearToEol(door, 5, 0);
  EXPECT_EQ(tp.link.sent, "");
  // Clearing starts at the given column itself, so column 6 goes and "hello" in 1-5 stays.
  ClearToEol(door, 5, 6);
  EXPECT_EQ(tp.screen.RowText(5).substr(0, 11), "hello      ");
  EXPECT_NE(tp.link.sent.find("\x1b[5;6f"), std::string::npos);
  EXPECT_NE(tp.link.sent.find("\x1b[0K"), std::string::npos);
}

TEST_F(ScreenRoutinesTest, LocalBackspaceStepsBackAcrossRows) {
  // From column 1 the step goes to column 80 of the row above, but the top left corner has nowhere
  // to go and keeps its position.
  struct Case {
    int row, col, want_row, want_col;
  } cases[] = {{5, 1, 4, 80}, {1, 1, 1, 1}, {7, 12, 7, 11}};
  for (const auto& c : cases) {
    tp.screen.PutCell(c.want_row, c.want_col, 'x', 7);
    tp.screen.MoveCursor(c.row, c.col);
    int row = 0, col = 0;
    LocalBackspace(door, row, col);
    EXPECT_EQ(row, c.want_row);
    EXPECT_EQ(col, c.want_col);
    EXPECT_EQ(tp.screen.CharAt(row, col), ' ');
  }
}

TEST_F(ScreenRoutinesTest, BigLettersCoverTheirBlocksAndLeaveBlanksAlone) {
  for (int col = 1; col <= 80; ++col) tp.screen.PutCell(12, col, '.', 7);
  BigLetters(door, "E E", "#", 8, 20, MakeAttribute(31, 4));
  // Starting beyond both edges lets the first # found set each bound.
  int leftmost = 81, rightmost = 0;
  for (int row = 8; row <= 15; ++row)
    for (int col = 1; col <= 80; ++col)
      if (tp.screen.CharAt(row, col) == '#') {
        leftmost = std::min(leftmost, col);
        rightmost = std::max(rightmost, col);
        EXPECT_EQ(tp.screen.AttributeAt(row, col), 207);
      }
  EXPECT_GE(leftmost, 20);
  EXPECT_LE(rightmost, 43);
  for (int col = 28; col <= 35; ++col) EXPECT_EQ(tp.screen.CharAt(12, col), '.');  // the blank
  EXPECT_EQ(MakeAttribute(31, 4), 207);
  int fg, bg;
  // Splitting is the inverse of making: the blink bit returns as 16 in the foreground, 16 + 15 =
  // 31, and the background is 4.
  SplitAttribute(fg, bg, 207);
  EXPECT_EQ(fg, 31);
  EXPECT_EQ(bg, 4);
}

TEST(FontGlyph, EveryPrintableCodeButTheBlankHasAPicture) {
  for (int ch = 33; ch <= 127; ++ch) {
    const auto& glyph = FontGlyph(static_cast<uint8_t>(ch));
    bool any = false;
    for (uint8_t row : glyph) any = any || row != 0;
    EXPECT_TRUE(any) << ch;
  }
  EXPECT_EQ(FontGlyph('O'), (std::array<uint8_t, 8>{0x3c, 0x66, 0x66, 0x66, 0x66, 0x66, 0x3c, 0}));
  EXPECT_NE(FontGlyph('O'), FontGlyph('0'));
}

TEST_F(ScreenRoutinesTest, DelaySecondsWaitsEighteenTicksAUnit) {
  int32_t before = SecondsOfDay(tp.clock);
  DelaySeconds(door, 0);
  EXPECT_EQ(SecondsOfDay(tp.clock), before);
  DelaySeconds(door, 10);
  EXPECT_EQ(SecondsOfDay(tp.clock) - before, 9);  // 180 ticks at 18.2 a second: 9.89 s
}

}  // namespace
}  // namespace knowloft
