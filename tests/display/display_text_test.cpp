/*
 * Sends text with colours, positions and markup, and checks three results: the exact bytes on the
 * link, the picture those bytes make on the caller's terminal, and the local screen. The door's
 * own cursor is checked too, since a call without a position starts from it. The caller's ANSI and
 * colour settings decide which sequences go out, so several tests change them between calls and
 * empty the sent text first.
 */
#include "display/display_text.h"

#include <gtest/gtest.h>

#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::DoorTest;

const std::string E = "\x1b";

class DisplayTextTest : public DoorTest {
 protected:
  DisplayTextTest() { ConnectCaller(); }
};

// The visible text is 27 long without its markup, so centring starts it at (80 - 27) / 2 = 26 and
// leaves the cursor at 53. A colour change closes the old colour with a reset before the new one
// begins, and a blinking bright colour is sent as two sequences.
TEST_F(DisplayTextTest, PressEnterPromptIsSentExactlyAsTheWorkedExample) {
  DisplayText(door, " Press (%}ENTER}) to Continue ",
              {.fg = 12, .row = 23, .centre = 1, .markup = 1});
  EXPECT_EQ(tp.link.sent, E + "[23;26f" + E + "[1;31;40m Press (" + E + "[0m" + E + "[1;37;40m" +
                              E + "[5;37;40mENTER" + E + "[0m" + E + "[1;31;40m) to Continue " + E +
                              "[0m");
  EXPECT_EQ(door.screen.CursorCol, 26 + 27);

  testing::CallerTerminal& caller = CallerScreen();
  EXPECT_EQ(caller.Row(23), std::string(25, ' ') + " Press (ENTER) to Continue");
  // Column 26 holds the leading blank, so P stands at 27 and the E of ENTER at 34.
  EXPECT_EQ(caller.Foreground(23, 27), 12);
  EXPECT_FALSE(caller.Blink(23, 27));
  EXPECT_EQ(caller.Foreground(23, 34), 15);
  EXPECT_TRUE(caller.Blink(23, 34));
  EXPECT_EQ(caller.Foreground(23, 40), 12);
}

TEST_F(DisplayTextTest, LocalScreenShowsTheSameColours) {
  // The delimiters take no columns: "a" is at 3, "red" at 5-7 and "b" at 9, where the base colour
  // 10 is back.
  DisplayText(door, "a ^red^ b", {.fg = 10, .row = 5, .col = 3, .markup = 1});
  const LocalScreen& screen = tp.screen;
  EXPECT_EQ(screen.RowText(5).substr(2, 7), "a red b");
  EXPECT_EQ(screen.AttributeAt(5, 3), 0x0a);
  EXPECT_EQ(screen.AttributeAt(5, 5), 0x0c);
  EXPECT_EQ(screen.AttributeAt(5, 9), 0x0a);
}

struct MarkupCase {
  const char* text;
  int col;  // column of the coloured character on the caller's screen
  int fg;
  bool blink;
  const char* plain;  // what a plain-text caller receives
};

// A leading * takes 8 off the token's colour, as ^ gives 12 alone and 4 after *. A leading % makes
// it blink, and the two may be combined. Each case runs twice, with ANSI for the colours and
// without it for the bare text.
TEST_F(DisplayTextTest, MarkupTokensColourTheirText) {
  const MarkupCase cases[] = {
      {"%*@x@", 1, 3, true, "x"},
      {"*^x^", 1, 4, false, "x"},
      {"|x|", 1, 13, false, "x"},
      {"{x{", 1, 14, false, "x"},
      {"~x~", 1, 9, false, "x"},
      {"`x`", 1, 10, false, "x"},
      {"*%}x}", 1, 7, true, "x"},
      {"a@b^c^d@e", 3, 12, false, "abcde"},     // nested: the inner token's colour
      {"a@b^c^d@e", 4, 7, false, "abcde"},      // after the inner token: the base colour
      {"mail@home", 5, 7, false, "mail@home"},  // a lone delimiter stays
  };
  for (const auto& c : cases) {
    tp.link.sent.clear();
    // The second half of the previous pass turned ANSI off.
    door.caller.AnsiMode = -1;
    DisplayText(door, c.text, {.fg = 7, .row = 1, .col = 1, .markup = 1});
    testing::CallerTerminal& caller = CallerScreen();
    EXPECT_EQ(caller.Foreground(1, c.col), c.fg) << c.text;
    EXPECT_EQ(caller.Blink(1, c.col), c.blink) << c.text;

    tp.link.sent.clear();
    door.caller.AnsiMode = 0;
    DisplayText(door, c.text, {.fg = 7, .markup = 1});
    EXPECT_EQ(tp.link.sent, c.plain) << c.text;
  }
}

// Row 30 becomes 23 and column -5 becomes 1. Seventy characters from column 20 would end at 90,
// but the cursor stops at 80 on the same row.
TEST_F(DisplayTextTest, CursorIsClampedAndNeverWrapped) {
  struct Case {
    int row, col, length;
    int want_row, want_col_start, want_col_after;
  } cases[] = {
      {30, 5, 1, 23, 5, 6},
      {5, -5, 1, 5, 1, 2},
      {3, 20, 70, 3, 20, 80},
  };
  for (const auto& c : cases) {
    tp.link.sent.clear();
    DisplayText(door, std::string(static_cast<size_t>(c.length), 'x'),
                {.row = c.row, .col = c.col});
    // A find result of 0 means that the output begins with the position sequence.
    EXPECT_EQ(tp.link.sent.substr(0, 9).find(E + "[" + std::to_string(c.want_row) + ";" +
                                             std::to_string(c.want_col_start) + "f"),
              0u);
    EXPECT_EQ(door.screen.CursorRow, c.want_row);
    EXPECT_EQ(door.screen.CursorCol, c.want_col_after);
  }
  // With no row or column given, the text starts at the door's cursor.
  door.screen.CursorRow = 7;
  door.screen.CursorCol = 11;
  tp.link.sent.clear();
  DisplayText(door, "y");
  EXPECT_EQ(tp.link.sent.substr(0, 7), E + "[7;11f");
}

// The start is (80 - visible length) / 2 but at least 1: 79 and 80 characters both start at 1, and
// an empty text at 40. Column 7 is passed in to show that centring overrides it.
TEST_F(DisplayTextTest, CentringUsesTheVisibleLength) {
  struct Case {
    std::string text;
    int col;
  } cases[] = {{"", 40},
               {std::string(27, 'x'), 26},
               {std::string(79, 'x'), 1},
               {std::string(80, 'x'), 1},
               {"^" + std::string(20, 'x') + "^", 30}};
  for (const auto& c : cases) {
    DisplayText(door, c.text, {.row = 1, .col = 7, .centre = 1, .markup = 1});
    // The cursor ends at the start plus the visible length, held at 80. The two ^ marks are taken
    // off the length because they are not shown.
    EXPECT_EQ(door.screen.CursorCol,
              std::min<int>(80, c.col + int(c.text.size()) - (c.text[0] == '^' ? 2 : 0)))
        << c.text;
  }
  DisplayText(door, std::string(81, 'x'), {.row = 1, .col = 7, .centre = 1});
  EXPECT_EQ(door.screen.CursorCol, 80);  // started at 7: not centred
}

TEST_F(DisplayTextTest, WhatTheCallerGetsDependsOnAnsiAndColour) {
  // Without colour the cursor move and the closing reset are still sent; without ANSI only the
  // text remains.
  door.caller.ColorEnabled = 0;
  DisplayText(door, "^hi^", {.fg = 12, .bell = 1, .row = 2, .col = 3, .markup = 1});
  EXPECT_EQ(tp.link.sent, E + "[2;3fhi" + E + "[0m\a");

  tp.link.sent.clear();
  door.caller.AnsiMode = 0;
  DisplayText(door, "hi", {.fg = 12, .row = 2, .col = 3});
  EXPECT_EQ(tp.link.sent, "hi");
  EXPECT_EQ(tp.screen.beeps(), 0);  // the bell is the caller's only

  tp.link.sent.clear();
  MakeLocal();
  DisplayText(door, "hi");
  EXPECT_EQ(tp.link.sent, "");
}

TEST_F(DisplayTextTest, MarkupOffShowsRawMarkupOnceAndCaseModes) {
  door.screen.MarkupOff = 1;
  // The flag beats the markup option for one call and is then cleared, so the next text is
  // coloured again.
  DisplayText(door, "^x^", {.fg = 7, .row = 1, .col = 1, .markup = 1});
  EXPECT_EQ(tp.link.sent, E + "[1;1f" + E + "[0;37;40m^x^" + E + "[0m");
  EXPECT_EQ(door.screen.MarkupOff, 0);

  tp.link.sent.clear();
  door.caller.AnsiMode = 0;
  DisplayText(door, "MiXed", {.caseMode = 1});
  DisplayText(door, "MiXed", {.caseMode = -1});
  EXPECT_EQ(tp.link.sent, "MIXEDmixed");
}

// Bright 14 needs a bright sequence before the blinking one, while dark 4 needs the blinking one
// alone. Out-of-range colours 99 and 9 fall back to bright white on black.
TEST_F(DisplayTextTest, BlinkingColoursDoubleTheBrightSequence) {
  EXPECT_EQ(BlinkingSequence(door, 14, 0), E + "[1;33;40m" + E + "[5;33;40m");
  EXPECT_EQ(BlinkingSequence(door, 4, 2), E + "[5;31;42m");
  ColorParts parts = ColorSequence(door, 99, 9);
  EXPECT_EQ(parts.fgPart + parts.bgPart, E + "[1;37;40m");
}

TEST_F(DisplayTextTest, NewLinesStopAtRow23AndSendAnExtraLineThere) {
  door.screen.CursorRow = 22;
  door.screen.CursorCol = 9;
  door.state.InputResult = "x";
  // The first line moves from row 22 to 23 and the other two begin at the bottom, each adding an
  // extra line end there: 1 + 2 + 2 = 5.
  NewLines(door, 3);
  EXPECT_EQ(door.screen.CursorRow, 23);
  EXPECT_EQ(door.screen.CursorCol, 1);
  EXPECT_EQ(tp.link.sent, "\r\n\r\n\r\n\r\n\r\n");

  tp.link.sent.clear();
  // When the last input was a carriage return, a new line at row 23 sends one line end without the
  // extra.
  door.state.InputResult = "\r";
  NewLines(door, 1);
  EXPECT_EQ(tp.link.sent, "\r\n");
  NewLines(door, 0);
  EXPECT_EQ(tp.link.sent, "\r\n");
}

}  // namespace
}  // namespace knowloft
