/*
 * Clears the screen or the rest of a row and compares the bytes sent to the caller with the cells
 * left on the local screen. The sent text is emptied between steps so that each check sees one
 * call's output.
 */
#include "display/clearing.h"

#include <gtest/gtest.h>

#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::CallerTerminal;
using testing::DoorTest;

class ClearingTest : public DoorTest {
 protected:
  ClearingTest() { ConnectCaller(); }
};

TEST_F(ClearingTest, ClearScreenFoldsTheBackgroundAndClearsBothSides) {
  struct Case {
    int bg, folded;
  } cases[] = {{12, 4}, {40, 0}, {3, 3}, {19, 3}, {27, 3}, {-2, -2}};
  // The background is written back through the argument: 12, 19 and 27 lose their multiples of 8
  // and give 4, 3 and 3, while -2 passes through unchanged.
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
  EXPECT_EQ(tp.link.sent, "\x1b[1;37;41m\x1b[2J\x1b[H");
  EXPECT_EQ(tp.screen.AttributeAt(10, 10) >> 4, 4);

  door.caller.AnsiMode = 0;
  tp.link.sent.clear();
  ClearScreen(door);
  EXPECT_EQ(tp.link.sent, "\f");
}

TEST_F(ClearingTest, TheCallersCursorGoesHomeWithTheClear) {
  tp.link.sent = "\x1b[23;40Hsome text";
  ClearScreen(door);
  CallerTerminal& caller = CallerScreen();
  EXPECT_EQ(caller.cursor_row(), 1);
  EXPECT_EQ(caller.cursor_col(), 1);
  EXPECT_EQ(caller.Row(23), "");
}

TEST_F(ClearingTest, ClearToEolOnlyInsideTheTextArea) {
  tp.screen.MoveCursor(5, 1);
  tp.screen.Write("hello world");
  // Row 24 and column 0 both lie outside the text area, so neither call may send a byte.
  ClearToEol(door, 24, 1);
  ClearToEol(door, 5, 0);
  EXPECT_EQ(tp.link.sent, "");
  ClearToEol(door, 5, 6);
  EXPECT_EQ(tp.screen.RowText(5).substr(0, 11), "hello      ");
  EXPECT_NE(tp.link.sent.find("\x1b[5;6f"), std::string::npos);
  EXPECT_NE(tp.link.sent.find("\x1b[0K"), std::string::npos);
}

}  // namespace
}  // namespace knowloft
