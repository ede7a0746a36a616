/*
 * Draws the two rows below the caller's text area, 24 and 25, and compares them with rows built
 * column by column. The fixture fixes the caller's record and the clock gives 14:30, so each time
 * figure can be worked out by hand. Drawing also recomputes minutes used and minutes left, and
 * puts the window, colour and cursor back for the caller's text. The home key's legend takes the
 * same two rows, with HelpShown telling which of the two is there.
 */
#include "display/status_line.h"

#include <gtest/gtest.h>

#include <string>

#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::DoorTest;

// Black on light grey, the colour of both rows apart from the node number and the flag.
constexpr uint8_t kBar = 0x70;

// An 80-column row made of texts placed at their columns.
struct Placed {
  int col;
  std::string text;
};
// Columns count from 1. A text that runs past column 80 makes the row longer than 80, so the
// comparison fails instead of hiding the overflow.
std::string RowOf(std::initializer_list<Placed> parts) {
  std::string row(80, ' ');
  for (const Placed& p : parts) row.replace(p.col - 1, p.text.size(), p.text);
  return row;
}

// A remote DOOR.SYS caller at 14:30 who logged on at 14:00 and came into
// the door at 14:10 with 60 minutes left.
class StatusLineTest : public DoorTest {
 protected:
  // These give 30 minutes used since logon, and 60 - 20 = 40 minutes left after twenty minutes in
  // the door.
  StatusLineTest() {
    door.caller.NodeNumber = 7;
    door.caller.ErrorCorrected = 1;
    door.caller.DropFileType = kDoorSys;
    door.caller.LogonTime = "14:00";
    door.caller.LogonMinute = 14 * 60;
    door.caller.DoorStartMinute = 14 * 60 + 10;
    door.caller.TimeLeftAtStart = 60;
    door.caller.LastCallDate = "03-01-94";
    door.caller.SecurityLevel = 110;
    door.caller.TimesOn = 5;
    door.caller.Uploads = 3;
    door.caller.Downloads = 12;
    door.caller.SysopNextFlag = "X";
  }
  std::string Row(int row) const { return tp.screen.RowText(row); }
  std::string Text(int row, int col, size_t length) const {
    return Row(row).substr(col - 1, length);
  }
  void SetClock(int hour, int minute) { tp.clock.Set({1994, 3, 15, hour, minute, 0, 0}); }
};

TEST_F(StatusLineTest, DrawsBothRowsInTheirColumnsAndColours) {
  // A cursor inside the text area, to be found again after drawing. HelpShown is set to show that
  // drawing the status clears it.
  door.screen.CursorRow = 6;
  door.screen.CursorCol = 12;
  door.state.HelpShown = 1;
  ShowStatusLine(door);

  EXPECT_EQ(
      Row(24),
      RowOf(
          {{1, "7 (38400E) JOHN DOE"}, {29, "KNOWLOFT Version 1.0B"}, {71, " 30"}, {75, "14:00"}}));
  EXPECT_EQ(Row(25), RowOf({{1, "G"},
                            {3, "(03-01-94)"},
                            {15, "Sec(0)=110"},
                            {27, "Times On= 5   Up:Dn=3:12"},
                            {60, "HOME=Help"},
                            {71, " 40"},
                            {75, "14:30"}}));
  // The node number's two columns are yellow on red, even where the second is blank.
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(tp.screen.AttributeAt(24, col), col <= 2 ? 0x4e : kBar) << "column " << col;
    EXPECT_EQ(tp.screen.AttributeAt(25, col), kBar) << "column " << col;
  }
  // Back to the caller's text area, where the door's cursor is.
  EXPECT_EQ(door.state.HelpShown, 0);
  EXPECT_EQ(tp.screen.window_top(), 1);
  EXPECT_EQ(tp.screen.window_bottom(), 23);
  EXPECT_EQ(tp.screen.attribute(), 0x0f);
  EXPECT_EQ(tp.screen.cursor_row(), 6);
  EXPECT_EQ(tp.screen.cursor_col(), 12);
  EXPECT_TRUE(tp.screen.cursor_visible());
}

TEST_F(StatusLineTest, NodeNumberTakesTwoColumnsBelowTen) {
  // A single digit is padded with a blank, so the bracket stays at column 3 for both numbers.
  for (int16_t node : {7, 12}) {
    door.caller.NodeNumber = node;
    ShowStatusLine(door);
    EXPECT_EQ(Text(24, 1, 3), node == 7 ? "7 (" : "12(");
    EXPECT_EQ(tp.screen.AttributeAt(24, 2), 0x4e);
    EXPECT_EQ(tp.screen.AttributeAt(24, 3), kBar);
  }
}

// The E needs both a remote call and error correction. Without it the name moves one column left,
// which brings the J of the name into the nine columns compared.
TEST_F(StatusLineTest, ErrorCorrectionIsShownOnlyForARemoteCall) {
  struct Case {
    int16_t local_mode, corrected;
    const char* baud;
    const char* shown;
  } cases[] = {
      {0, 1, "38400", "(38400E) "}, {0, 0, "38400", "(38400) J"}, {1, 1, "LOCAL", "(LOCAL) J"}};
  for (const Case& c : cases) {
    door.caller.LocalMode = c.local_mode;
    door.caller.ErrorCorrected = c.corrected;
    door.caller.BaudRate = c.baud;
    ShowStatusLine(door);
    EXPECT_EQ(Text(24, 3, 9), c.shown);
  }
}

TEST_F(StatusLineTest, ProgramNameMovesRightOfALongUserName) {
  // The name starts at column 12 and ends at 12 + 25 - 1 = 36. Two blanks follow, so the program
  // name starts at 39 instead of its usual 29.
  door.caller.UserName = std::string(25, 'N');  // the name ends at column 36
  ShowStatusLine(door);
  EXPECT_EQ(Text(24, 36, 24), "N  KNOWLOFT Version 1.0B");
}

// One digit is shown with a blank on each side, two digits without blanks, and thousands with a
// comma. The text after the figure moves along with its width.
TEST_F(StatusLineTest, TimesOnPictures) {
  struct Case {
    int16_t times;
    const char* shown;
  } cases[] = {{5, " 5 "},      {0, " 0 "},      {42, "42"},       {123, "123"},
               {1234, "1,234"}, {9999, "9,999"}, {12345, "12,345"}};
  for (const Case& c : cases) {
    door.caller.TimesOn = c.times;
    ShowStatusLine(door);
    std::string expected = std::string("Times On=") + c.shown + "  Up:Dn=3:12";
    EXPECT_EQ(Text(25, 27, expected.size()), expected) << c.times;
  }
}

TEST_F(StatusLineTest, MinuteFiguresWidenLeftwardsAndNeverCoverTheClock) {
  struct Case {
    int used;  // minutes since logon at 14:30
    int left_at_start;
    const char* used_shown;  // columns 69..73
    const char* left_shown;  // columns 69..74
  } cases[] = {{5, 60, "    5", "   40 "},
               {999, 60, "  999", "   40 "},
               {1000, 60, " 1000", "   40 "},
               {30, 1020, "   30", " 1000 "},
               {30, 12020, "   30", "12000 "},
               {30, 32767, "   30", "32747 "}};  // "unlimited" time, 20 minutes in
  for (const Case& c : cases) {
    // Adding 1440 before the remainder keeps the minute of day from going negative: 1000 minutes
    // before 14:30 gives 870 - 1000 + 1440 = 1310, which is 21:50 the day before.
    door.caller.LogonMinute = static_cast<int16_t>((14 * 60 + 30 - c.used + 1440) % 1440);
    door.caller.TimeLeftAtStart = static_cast<int16_t>(c.left_at_start);
    ShowStatusLine(door);
    // Column 74 is left out here because row 24 keeps it for the flag; in row 25 it is the blank
    // before the clock.
    EXPECT_EQ(Text(24, 69, 5), c.used_shown) << c.used;
    EXPECT_EQ(Text(25, 69, 6), c.left_shown) << c.left_at_start;
    EXPECT_EQ(Text(25, 75, 5), "14:30") << "the clock stays whole";
  }
}

// From 23:50 to 00:05 is 15 minutes used. The door was entered at 23:55, so 10 of the 30 minutes
// are gone and 20 are left.
TEST_F(StatusLineTest, TimeFiguresCountAcrossMidnight) {
  door.caller.LogonMinute = 23 * 60 + 50;
  door.caller.DoorStartMinute = 23 * 60 + 55;
  door.caller.TimeLeftAtStart = 30;
  SetClock(0, 5);
  ShowStatusLine(door);
  EXPECT_EQ(door.caller.MinutesUsed, 15);
  EXPECT_EQ(door.caller.TimeLeft, 20);
  EXPECT_EQ(Text(24, 71, 3), " 15");
  EXPECT_EQ(Text(25, 71, 9), " 20 00:05");
}

TEST_F(StatusLineTest, TimeLeftNeverFallsBelowZero) {
  // The adjustment is subtracted: 60 - 20 - 45 would be -5 and is held at 0, while -10 gives 60 -
  // 20 + 10 = 50.
  door.caller.TimeAdjustment = 45;  // more taken than the caller had left
  ShowStatusLine(door);
  EXPECT_EQ(door.caller.TimeLeft, 0);
  EXPECT_EQ(Text(25, 71, 3), "  0");
  door.caller.TimeAdjustment = -10;  // given back
  ShowStatusLine(door);
  EXPECT_EQ(door.caller.TimeLeft, 50);
}

TEST_F(StatusLineTest, FiguresAreKeptUpToDateWhileNothingIsDrawn) {
  door.caller.LocalDisplay = 0;
  // A copy of the whole screen, so that a change to any compared part of it shows up.
  LocalScreen before = tp.screen;
  door.state.HelpShown = 1;
  ShowStatusLine(door);
  EXPECT_EQ(door.caller.MinutesUsed, 30);
  EXPECT_EQ(door.caller.TimeLeft, 40);
  EXPECT_TRUE(tp.screen == before);
  // The legend flag is cleared only when the status is really drawn.
  EXPECT_EQ(door.state.HelpShown, 1);
}

TEST_F(StatusLineTest, SysopNextFlagOnlyForThePcboardFiles) {
  for (int16_t kind : {kPcboardSys, kUsersSys, kDoorSys, kNoDropFile}) {
    door.caller.DropFileType = kind;
    ShowStatusLine(door);
    bool pcboard = kind == kPcboardSys || kind == kUsersSys;
    EXPECT_EQ(tp.screen.CharAt(24, 74), pcboard ? 'X' : ' ') << kind;
    // 0xf0 is the bar colour with the blink bit, 0x70 + 0x80.
    EXPECT_EQ(tp.screen.AttributeAt(24, 74), pcboard ? 0xf0 : kBar) << kind;
  }
}

TEST_F(StatusLineTest, SecFigureIsTheCallersIdleMinutes) {
  // 150 seconds idle gives 2, since part minutes are dropped. From 23:00 to 14:30 is counted
  // across midnight as 930 minutes and held at 9, so the field keeps its width.
  door.state.LastKeyTime = 14 * 3600 + 27 * 60 + 30;  // two and a half minutes ago
  ShowStatusLine(door);
  EXPECT_EQ(Text(25, 15, 12), "Sec(2)=110  ");
  door.state.LastKeyTime = 23 * 3600;  // an unlikely gap of hours: one digit still
  ShowStatusLine(door);
  EXPECT_EQ(Text(25, 15, 12), "Sec(9)=110  ");
}

TEST_F(StatusLineTest, LegendForEachKindOfDropFile) {
  // Control codes that the PC character set shows as arrows.
  const std::string up("\x18"), down("\x19"), right("\x1a"), left("\x1b");
  struct Case {
    int16_t kind;
    std::string keys;
  } cases[] = {
      {kPcboardSys, "7 ALT-N = NEXT   ALT-X = DOS    " + up + " = Time+   " + down + " = Time-   " +
                        right + " = Level+   " + left + " = Level- "},
      {kDoorSys, "7  " + up + " = Add Time     " + down + " = Subtract Time     " + right +
                     " = Add Level     " + left + " = Subtract Level  "},
  };
  for (const Case& c : cases) {
    door.caller.DropFileType = c.kind;
    // The toggle would otherwise take the second case's legend away, because the first left the
    // flag set.
    door.state.HelpShown = 0;
    ToggleSysopHelp(door);
    EXPECT_EQ(door.state.HelpShown, 1);
    EXPECT_EQ(Row(24), c.keys);
    EXPECT_EQ(tp.screen.AttributeAt(24, 2), 0x4e);
    EXPECT_EQ(tp.screen.AttributeAt(24, 3), kBar);
  }
}

TEST_F(StatusLineTest, LegendMarksTheConsoleFlags) {
  // -1 is shown as Y and 0 as N. Column 12 is the first Y, and it keeps the bar colour.
  door.caller.PrinterOn = -1;
  door.caller.PageBell = 0;
  door.caller.CallerAlarm = -1;
  ToggleSysopHelp(door);
  EXPECT_EQ(Row(25), RowOf({{1,
                             "  F3=Print[Y]  F4=Page[N]  F5=Shell  F7=Alarm[Y]  F8=Dump  "
                             "F9=Display  F10=Chat"}}));
  EXPECT_EQ(tp.screen.AttributeAt(25, 12), kBar);
  EXPECT_EQ(tp.screen.window_bottom(), 23);
  EXPECT_TRUE(tp.screen.cursor_visible());
}

TEST_F(StatusLineTest, HomeAgainBringsTheStatusBack) {
  // The first call draws the legend and the second draws the status rows over it.
  ToggleSysopHelp(door);
  ToggleSysopHelp(door);
  EXPECT_EQ(door.state.HelpShown, 0);
  EXPECT_EQ(Text(25, 60, 9), "HOME=Help");
}

TEST_F(StatusLineTest, WithTheDisplayOffHomeOnlyFlipsTheFlag) {
  door.caller.LocalDisplay = 0;
  LocalScreen before = tp.screen;
  ToggleSysopHelp(door);
  EXPECT_EQ(door.state.HelpShown, 1);
  ToggleSysopHelp(door);
  EXPECT_EQ(door.state.HelpShown, 0);
  EXPECT_TRUE(tp.screen == before);
}

}  // namespace
}  // namespace knowloft
