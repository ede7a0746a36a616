/*
 * Queues the sysop's console keys, and sometimes bytes from the caller, on a test platform, lets
 * GetInput work through them, and checks the caller's record, the status rows, the bytes sent and
 * the local screen. Input has to be queued first, because GetInput takes it while it runs and
 * comes back at ENTER or ends by throwing ProgramEnd. The chat and shell tests break into a
 * half-typed answer and expect the same question screen back on both sides. The last test hands
 * ReplayScreen a set of cells directly.
 */
#include "door/sysop_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display_text.h"
#include "display/status_line.h"
#include "door/get_input.h"
#include "platform/console.h"
#include "platform/failure.h"
#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::CallerTerminal;
using testing::DoorTest;

const std::string kEscape = "\x1b";

// A remote ANSI caller with an hour left; the sysop presses keys while the
// door waits for an answer.
class SysopKeysTest : public DoorTest {
 protected:
  SysopKeysTest() {
    ConnectCaller();
    door.caller.TimeLeftAtStart = 60;
    door.caller.SecurityLevel = 20;
    ShowStatusLine(door);
  }
  // The keys, then ENTER, while the door waits for a field.
  void Press(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) tp.console.keys.AddItem(key);
    // ENTER comes last because GetInput goes on waiting until the field is finished; a key that
    // ends the program throws before it is reached.
    tp.console.keys.Add("\r");
    GetInput(door, {.echo = 1});
  }
  // A question on the screen and a half-typed answer "a" before the sysop
  // breaks in; the answer is finished with "b" afterwards.
  void DrawQuestion() {
    DisplayText(door, "QUESTION ONE", {.fg = 14, .row = 2, .col = 5});
    door.screen.CursorRow = 10;
    door.screen.CursorCol = 1;
  }
  void AnswerQuestion() {
    GetInput(door, {.echoFg = 14,
                    .prompt = "YOUR ANSWER =====> ",
                    .promptFg = 13,
                    .promptRow = 10,
                    .promptCol = 1,
                    .echo = 1});
  }
  // The question screen is back as it was, with "b" added to the answer.
  void ExpectQuestionRestored(const CallerTerminal& caller) {
    EXPECT_EQ(door.state.InputResult, "ab");
    EXPECT_EQ(caller.Row(2), "    QUESTION ONE");
    EXPECT_EQ(caller.Foreground(2, 5), 14);
    EXPECT_EQ(caller.Row(10), "YOUR ANSWER =====> ab");
    EXPECT_EQ(caller.Foreground(10, 1), 13);
    // The prompt is 19 characters long, so the answer starts in column 20, in the echo colour 14
    // instead of the prompt's 13.
    EXPECT_EQ(caller.Foreground(10, 20), 14);
    EXPECT_EQ(tp.screen.RowText(2).substr(0, 16), "    QUESTION ONE");
    EXPECT_EQ(tp.screen.RowText(10).substr(0, 21), "YOUR ANSWER =====> ab");
  }
  // Searches everything sent to the caller so far, so a test can tell a notice sent once from one
  // that was repeated.
  size_t TimesSent(const std::string& text) const {
    size_t count = 0;
    for (size_t at = tp.link.sent.find(text); at != std::string::npos;
         at = tp.link.sent.find(text, at + 1))
      ++count;
    return count;
  }
  // Columns are numbered from 1 as on the screen, while substr counts from 0, hence col - 1.
  std::string StatusText(int row, int col, size_t length) const {
    return tp.screen.RowText(row).substr(col - 1, length);
  }
};

// An up arrow takes 5 from TimeAdjustment and a down arrow adds 5. The adjustment is subtracted
// from the hour, so two ups show 60 - (-10) = 70 minutes and eleven downs leave 60 - 55 = 5. Right
// and left move the level by 1 with no floor: 25 lefts take it from 20 to -5.
TEST_F(SysopKeysTest, ArrowsChangeTimeAndLevelWithoutBounds) {
  const std::string up = ExtendedKey(kScanUp), down = ExtendedKey(kScanDown);
  const std::string right = ExtendedKey(kScanRight), left = ExtendedKey(kScanLeft);
  struct Case {
    std::vector<std::string> keys;
    int16_t adjustment;
    int32_t level;
    const char* left_shown;
  } cases[] = {{{up, up}, -10, 20, " 70"},
               {{down}, 5, 20, " 55"},
               {std::vector<std::string>(11, down), 55, 20, "  5"},
               {{right, right, left}, 0, 21, " 60"},
               {std::vector<std::string>(25, left), 0, -5, " 60"}};
  for (const Case& c : cases) {
    // The cases share one door, so the last case's changes must be undone or the sums would run
    // on.
    door.caller.TimeAdjustment = 0;
    door.caller.SecurityLevel = 20;
    Press(c.keys);
    EXPECT_EQ(door.caller.TimeAdjustment, c.adjustment);
    EXPECT_EQ(door.caller.SecurityLevel, c.level);
    EXPECT_EQ(StatusText(25, 71, 3), c.left_shown);
  }
}

TEST_F(SysopKeysTest, TakingAllTheTimeAwayEndsTheCallAtOnce) {
  // Twelve downs are 12 * 5 = 60 minutes, the whole hour. No ENTER is queued, so it is the expired
  // time that has to end the wait.
  for (int i = 0; i < 12; ++i) tp.console.keys.AddItem(ExtendedKey(kScanDown));
  EXPECT_THROW(GetInput(door, {.echo = 1}), ProgramEnd);
  EXPECT_EQ(door.caller.TimeLeft, 0);
  EXPECT_EQ(TimesSent("Sorry, but your time has expired!"), 1u);
}

// The steps build on each other, so their order matters: X sets the flag, N replaces it, and the
// key of the flag already set clears it to a space, which must also wipe the letter from the
// status row.
TEST_F(SysopKeysTest, NextFlagKeysCycleForPcboardFiles) {
  door.caller.DropFileType = kPcboardSys;
  door.caller.SysopNextFlag = " ";
  struct Step {
    ScanCode key;
    const char* flag;
  } steps[] = {
      {kScanAltX, "X"}, {kScanAltN, "N"}, {kScanAltN, " "}, {kScanAltX, "X"}, {kScanAltX, " "}};
  for (const Step& s : steps) {
    Press({ExtendedKey(s.key)});
    EXPECT_EQ(door.caller.SysopNextFlag, s.flag);
    EXPECT_EQ(tp.screen.CharAt(24, 74), s.flag[0]);
  }
}

TEST_F(SysopKeysTest, NextFlagKeysOnlyRedrawTheStatusForOtherFiles) {
  door.caller.DropFileType = kDoorSys;
  door.caller.SysopNextFlag = " ";
  for (ScanCode key : {kScanAltX, kScanAltN}) {
    // Spoils the H of HOME=Help, so the comparison below passes only if the key really redrew the
    // status line.
    tp.screen.PutCell(25, 60, '#', 0x07);
    Press({ExtendedKey(key)});
    EXPECT_EQ(door.caller.SysopNextFlag, " ");
    EXPECT_EQ(StatusText(25, 60, 9), "HOME=Help");
  }
}

TEST_F(SysopKeysTest, ConsoleFlagKeysFlipTheFlagAndShowItInTheLegend) {
  struct Case {
    ScanCode key;
    int16_t CallerRecord::*flag;
    int col;
  } cases[] = {{kScanF3, &CallerRecord::PrinterOn, 12},
               {kScanF4, &CallerRecord::PageBell, 24},
               {kScanF7, &CallerRecord::CallerAlarm, 47}};
  for (const Case& c : cases) {
    // Both presses work on the same door, so the flag goes from 0 to -1, its value for on, and
    // back to 0, while the legend stays up.
    for (int16_t expected : {-1, 0}) {
      Press({ExtendedKey(c.key)});
      EXPECT_EQ(door.caller.*c.flag, expected);
      EXPECT_EQ(door.state.HelpShown, 1);
      EXPECT_EQ(tp.screen.CharAt(25, c.col), expected == -1 ? 'Y' : 'N');
    }
  }
}

TEST_F(SysopKeysTest, HomeShowsTheLegendAndTakesItAway) {
  tp.clock.Advance(1000);  // out of the status refresh's second, which ends the legend too
  Press({ExtendedKey(kScanHome)});
  EXPECT_EQ(door.state.HelpShown, 1);
  EXPECT_EQ(StatusText(25, 3, 8), "F3=Print");
  Press({ExtendedKey(kScanHome)});
  EXPECT_EQ(door.state.HelpShown, 0);
  EXPECT_EQ(StatusText(25, 60, 9), "HOME=Help");
}

TEST_F(SysopKeysTest, KeysWithoutASysopEffectChangeNothing) {
  LocalScreen before = tp.screen;
  Press({ExtendedKey(kScanF1), ExtendedKey(kScanF2), ExtendedKey(kScanF6), kEscape});
  EXPECT_EQ(door.state.InputResult, "");  // Escape outside a chat is only a key
  // These flags are 0 or -1, so values of the same sign cannot cancel out and the sum is 0 only
  // with all three off.
  EXPECT_EQ(door.caller.PrinterOn + door.caller.PageBell + door.caller.CallerAlarm, 0);
  EXPECT_EQ(door.state.HelpShown, 0);
  EXPECT_EQ(door.caller.TimeAdjustment, 0);
  EXPECT_EQ(door.state.ChatActive, 0);
  for (int row = 24; row <= 25; ++row) EXPECT_EQ(tp.screen.RowText(row), before.RowText(row));
}

TEST_F(SysopKeysTest, DumpSendsTheCallerBackWithTheThankYou) {
  EXPECT_THROW(Press({ExtendedKey(kScanF8)}), ProgramEnd);
  EXPECT_EQ(TimesSent("Thank you for using"), 1u);
}

TEST_F(SysopKeysTest, ChatLetsBothSidesTypeUntilTheSysopPressesEscape) {
  DrawQuestion();
  tp.link.incoming.Add("a");
  // Console delays are milliseconds counted from the key before. They set the order of the script:
  // F10 opens the chat, the caller's line comes before the sysop's, and Escape ends it. The "b"
  // must arrive after the ENTER that follows the chat, so that it goes into the answer.
  tp.console.keys.AddItem(ExtendedKey(kScanF10), 1000);
  tp.link.incoming.Add("hi\r", 2000);                    // the caller's chat line
  tp.console.keys.AddItem(ExtendedKey(kScanF10), 2000);  // ignored inside the chat
  tp.console.keys.Add("yo\r", 1000);                     // the sysop's line
  tp.console.keys.AddItem(kEscape, 1000);
  tp.console.keys.Add("\r", 1000);    // after the chat: press ENTER
  tp.link.incoming.Add("b\r", 8000);  // and the caller finishes the answer
  AnswerQuestion();

  EXPECT_EQ(door.state.ChatActive, 0);
  EXPECT_EQ(door.caller.TimeAdjustment, 0);  // under a minute
  EXPECT_EQ(TimesSent("Sysop CHAT active at 14:30"), 1u);
  EXPECT_EQ(TimesSent("Sysop CHAT ended at 14:30"), 1u);

  // By the end the question has been drawn over the chat, so a fresh terminal gets only the bytes
  // sent before the closing notice and shows the chat as it stood.
  CallerTerminal during;
  during.Feed(tp.link.sent.substr(0, tp.link.sent.find("Sysop CHAT ended")));
  EXPECT_EQ(during.Row(1), "Sysop CHAT active at 14:30");
  EXPECT_EQ(during.Row(3), "hi");
  EXPECT_EQ(during.Row(4), "yo");
  EXPECT_EQ(during.Foreground(3, 1), 10);

  ExpectQuestionRestored(CallerScreen());
}

TEST_F(SysopKeysTest, AChatThroughMidnightGivesItsMinutesBack) {
  // The chat lasts two waits of 150 seconds, 5 minutes, from minute 1438 of the day to minute 3.
  // The plain difference is 3 - 1438 = -1435, and only with the 1440 minutes of a day added does
  // it give 5.
  tp.clock.Set({1994, 3, 15, 23, 58, 0, 0});
  door.caller.DoorStartMinute = door.caller.LogonMinute = 23 * 60 + 58;
  MakeLocal();
  door.caller.LocalDisplay = 0;  // the chat shows itself anyway, then hides again
  tp.console.keys.AddItem(ExtendedKey(kScanF10));
  tp.console.keys.Add("x", 150 * 1000);
  tp.console.keys.AddItem(kEscape, 150 * 1000);  // 00:03
  tp.console.keys.Add("\r\r");
  GetInput(door, {.echo = 1});

  EXPECT_EQ(door.caller.TimeAdjustment, -5);
  EXPECT_EQ(door.caller.TimeLeft, 60);  // five minutes in the door, five given back
  EXPECT_EQ(door.caller.LocalDisplay, 0);
  EXPECT_EQ(tp.screen.RowText(1), std::string(80, ' '));
}

TEST_F(SysopKeysTest, ShellLeavesTheCallerWaitingAndComesBackToTheQuestion) {
  DrawQuestion();
  tp.shell.minutes_inside = 10;
  tp.link.incoming.Add("a");
  tp.console.keys.AddItem(ExtendedKey(kScanF5), 1000);
  tp.console.keys.Add("\r");  // ENTER once the sysop is back
  // The sysop types the second half of the answer here, while "a" came over the link: both sides
  // feed the same field.
  tp.console.keys.Add("b\r", 1000);
  AnswerQuestion();

  EXPECT_EQ(tp.shell.runs, 1);
  EXPECT_EQ(TimesSent("Sysop has exited to DOS ..."), 1u);
  EXPECT_EQ(TimesSent("I'm back. Thanks for waiting!"), 1u);
  ExpectQuestionRestored(CallerScreen());
}

TEST_F(SysopKeysTest, DisplayKeyBlanksTheLocalScreenAndBringsBackOnlyTheStatus) {
  DisplayText(door, "OLD TEXT", {.fg = 15, .row = 5, .col = 1});
  Press({ExtendedKey(kScanF9)});
  EXPECT_EQ(door.caller.LocalDisplay, 0);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(tp.screen.RowText(row), std::string(80, ' ')) << row;
    EXPECT_EQ(tp.screen.AttributeAt(row, 1), 0x07) << row;
  }
  EXPECT_FALSE(tp.screen.cursor_visible());

  Press({"x", ExtendedKey(kScanF9)});  // "x" goes to the caller only
  EXPECT_EQ(door.caller.LocalDisplay, -1);
  // Neither OLD TEXT nor the "x" typed while the display was off comes back; only the status rows
  // and the window above them do.
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(tp.screen.RowText(row), std::string(80, ' '));
  EXPECT_EQ(StatusText(25, 60, 9), "HOME=Help");
  EXPECT_EQ(tp.screen.AttributeAt(24, 40), 0x70);
  EXPECT_EQ(tp.screen.window_bottom(), 23);
  EXPECT_TRUE(tp.screen.cursor_visible());

  CallerTerminal& caller = CallerScreen();
  EXPECT_EQ(caller.Row(5), "OLD TEXT");  // the caller's screen was never touched
  EXPECT_EQ(caller.Row(6), "x");
}

TEST_F(SysopKeysTest, ReplayRedrawsEveryCellWithItsColoursOnBothSides) {
  SavedScreen cells;
  // A cell holds the attribute in its high byte and the character in the low one, so 0x0720 is a
  // space in 0x07. Rows lie 80 cells apart: row 5, column 5 is index 4 * 80 + 4 = 324.
  cells.fill(0x0720);
  auto put = [&](int row, int col, uint8_t ch, uint8_t attribute) {
    cells[(row - 1) * 80 + (col - 1)] = static_cast<uint16_t>(attribute << 8 | ch);
  };
  put(1, 1, 'H', 0x1e);
  put(1, 2, 'i', 0x1e);
  put(1, 3, '!', 0x8c);  // blinking
  put(1, 80, 'Z', 0x4f);
  put(5, 5, 0, 0x07);  // a cell never written
  put(12, 40, 0xdb, 0x2a);
  // A full bottom row whose colour changes at each cell: writing column 80 must not scroll the
  // rows above, and no attribute may carry over to the next cell.
  for (int col = 1; col <= 80; ++col) put(23, col, 'w', col % 2 ? 0x70 : 0x71);
  for (int col = 1; col <= 80; ++col) put(24, col, 'S', 0x07);  // not replayed
  ReplayScreen(door, cells);

  CallerTerminal& caller = CallerScreen();
  for (int row = 1; row <= 23; ++row) {
    for (int col = 1; col <= 80; ++col) {
      SCOPED_TRACE(::testing::Message() << "row " << row << " col " << col);
      uint16_t cell = cells[(row - 1) * 80 + (col - 1)];
      uint8_t ch = (cell & 0xff) == 0 ? ' ' : cell & 0xff;
      uint8_t attribute = cell >> 8;
      ASSERT_EQ(tp.screen.At(row, col), attribute << 8 | ch);
      if (ch < 128) {  // the emulator keeps only 7 bits of the upper half
        ASSERT_EQ(static_cast<uint8_t>(caller.Text(row, col, 1)[0]), ch);
      }
      // The low four bits are the foreground, the next three the background and the top one blink:
      // 0x8c is 12 on 0, blinking, and 0x1e is 14 on 1.
      ASSERT_EQ(caller.Foreground(row, col), attribute & 15);
      ASSERT_EQ(caller.Background(row, col), attribute >> 4 & 7);
      ASSERT_EQ(caller.Blink(row, col), (attribute & 0x80) != 0);
    }
  }
  // The loop skips the caller's text for characters from 128 up, so the byte 0xdb is looked for in
  // the sent stream itself.
  EXPECT_NE(tp.link.sent.find('\xdb'), std::string::npos);
  EXPECT_EQ(StatusText(25, 60, 9), "HOME=Help");
}

}  // namespace
}  // namespace knowloft
