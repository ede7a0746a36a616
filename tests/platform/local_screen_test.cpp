/*
 * Drives a model of the 25 by 80 PC screen with byte streams and direct calls, then checks its
 * cells, colours, cursor, scrolling window and beep count. Two case tables cover cursor moves and
 * colour sequences; single tests cover wrapping, scrolling, erasing and direct cell writes. The
 * last two tests use random streams: one checks that cursor and window stay in range, the other
 * that a stream written whole and byte by byte ends in the same state. A cell's value has the
 * attribute in its high byte and the character in its low byte.
 */
#include "platform/local_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace knowloft {
namespace {

std::string Esc(const std::string& rest) { return "\x1b[" + rest; }

// The text of a row without its trailing blanks.
std::string Trimmed(const LocalScreen& screen, int row) {
  std::string text = screen.RowText(row);
  // On a blank row find_last_not_of returns npos, and npos + 1 wraps round to 0, so the result is
  // empty text.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

struct CursorCase {
  const char* name;
  std::string bytes;
  int row, col;
};

class CursorMoves : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorMoves, EndWhereATerminalWould) {
  LocalScreen screen;
  // Starting away from the edges makes a move that was ignored (still 10, 40) differ from one that
  // was clamped to an edge.
  screen.MoveCursor(10, 40);
  screen.Write(GetParam().bytes);
  EXPECT_EQ(screen.cursor_row(), GetParam().row);
  EXPECT_EQ(screen.cursor_col(), GetParam().col);
}

// Rows and columns count from 1, and a missing or zero count moves by one. Tab stops stand at
// columns 1, 9, 17 and so on, so 40 goes to 41, but from 75 the next stop would be 81 and the
// cursor halts at 80. The string of ignored controls needs its length of 5 spelled out, because a
// plain literal would end at its NUL.
INSTANTIATE_TEST_SUITE_P(
    Stream, CursorMoves,
    ::testing::Values(
        CursorCase{"Text", "abc", 10, 43}, CursorCase{"Return", "ab\r", 10, 1},
        CursorCase{"LineFeedKeepsColumn", "\n", 11, 40}, CursorCase{"Backspace", "\b\b", 10, 38},
        CursorCase{"BackspaceStopsAtColumnOne", "\r\b", 10, 1},
        CursorCase{"TabToNextStop", "\t", 10, 41}, CursorCase{"TabFromStop", "\r\t", 10, 9},
        CursorCase{"TabStopsAtLastColumn", Esc("10;75H") + "\t", 10, 80},
        CursorCase{"PositionH", Esc("5;12H"), 5, 12},
        CursorCase{"PositionF", Esc("23;26f"), 23, 26},
        CursorCase{"PositionDefaults", Esc("H"), 1, 1},
        CursorCase{"PositionEmptyRow", Esc(";7H"), 1, 7},
        CursorCase{"PositionOnStatusRows", Esc("25;80H"), 25, 80},
        CursorCase{"PositionClamped", Esc("99;200f"), 25, 80},
        CursorCase{"PositionHugeNumbers", Esc("99999999999999;99999999999999H"), 25, 80},
        CursorCase{"Up", Esc("3A"), 7, 40}, CursorCase{"UpDefault", Esc("A"), 9, 40},
        CursorCase{"UpZeroIsOne", Esc("0A"), 9, 40}, CursorCase{"UpClamped", Esc("50A"), 1, 40},
        CursorCase{"Down", Esc("2B"), 12, 40}, CursorCase{"DownClamped", Esc("50B"), 25, 40},
        CursorCase{"Right", Esc("5C"), 10, 45}, CursorCase{"RightClamped", Esc("99C"), 10, 80},
        CursorCase{"Left", Esc("D"), 10, 39}, CursorCase{"LeftClamped", Esc("99D"), 10, 1},
        CursorCase{"SaveRestore", Esc("s") + Esc("1;1H") + "xyz" + Esc("u"), 10, 40},
        CursorCase{"BellWritesNothing", "\a", 10, 40},
        CursorCase{"OtherControlsIgnored", std::string("\x01\x0c\x0e\x1f\0", 5), 10, 40},
        CursorCase{"UnknownSequenceConsumed",
                   Esc("6n") + Esc("?25l") + "\x1b(B" +
                       "\x1b"
                       "7",
                   10, 40},
        CursorCase{"EscapeRestartsSequence", "\x1b[5\x1b[2;3H", 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocalScreenText, WritesCharactersInTheCurrentAttribute) {
  LocalScreen screen;
  screen.SetColor(14, 1);
  screen.Write("Hi\xdb");
  // Background 1 goes in the high four bits and foreground 14 in the low four, which gives 0x1e.
  EXPECT_EQ(screen.At(1, 1), 0x1e00 | 'H');
  EXPECT_EQ(screen.At(1, 3), 0x1edb);  // a block glyph, not a control
  EXPECT_EQ(screen.At(1, 4), 0x0720);  // untouched cells stay blank on 7
}

TEST(LocalScreenText, UnknownAndBrokenSequencesLeaveNoTrace) {
  LocalScreen screen;
  // ESC ( takes one more byte, so the 0 disappears and the B is text. In the last sequence the
  // control byte is skipped inside the parameters; if it ended the sequence, ";3m" would show up
  // on the screen. Parameter 1 then adds the bright bit to 0x07, giving 0x0f.
  screen.Write("A" + Esc("?25h") + Esc("6n") + "\x1b(0" + "B" + Esc("1;2\x01;3m") + "C");
  EXPECT_EQ(Trimmed(screen, 1), "ABC");
  EXPECT_EQ(screen.AttributeAt(1, 3), 0x0f);  // controls inside a sequence do not end it
}

TEST(LocalScreenText, BellCountsBeeps) {
  LocalScreen screen;
  screen.Write("\a\a");
  EXPECT_EQ(screen.beeps(), 2);
  EXPECT_EQ(Trimmed(screen, 1), "");
}

struct SgrCase {
  const char* name;
  std::string sequence;
  uint8_t attribute;
};

class SgrSequences : public ::testing::TestWithParam<SgrCase> {};

TEST_P(SgrSequences, SetTheAttributeOfFollowingText) {
  LocalScreen screen;
  screen.SetAttribute(0x1e);  // yellow on blue before the sequence
  screen.Write(GetParam().sequence + "x");
  EXPECT_EQ(screen.AttributeAt(1, 1), GetParam().attribute);
  EXPECT_EQ(screen.attribute(), GetParam().attribute);
}

// The sequences and the PC number the colours differently, with red and blue swapped: red is 31 in
// a sequence but 4 on the PC, cyan is 36 but 3. Cases without a reset build on 0x1e. For 5;37;41
// the blink bit adds 0x80, white with the bright bit kept is 0x0f and red behind it is 0x40,
// together 0xcf. In 1;;32 the empty parameter resets to 0x07, so the bright bit is lost and green
// leaves 0x02.
INSTANTIATE_TEST_SUITE_P(
    Stream, SgrSequences,
    ::testing::Values(SgrCase{"Reset", Esc("0m"), 0x07}, SgrCase{"EmptyIsReset", Esc("m"), 0x07},
                      SgrCase{"BrightRedOnBlack", Esc("1;31;40m"), 0x0c},
                      SgrCase{"DimColoursAfterReset", Esc("0;36;42m"), 0x23},
                      SgrCase{"EveryColourMapsToThePc", Esc("0;30;47m"), 0x70},
                      SgrCase{"ForegroundKeepsBright", Esc("32m"), 0x1a},
                      SgrCase{"BackgroundKeepsForeground", Esc("45m"), 0x5e},
                      SgrCase{"BlinkBit", Esc("5;37;41m"), 0xcf},
                      SgrCase{"BlinkingCopyOfBright", Esc("1;37;40m") + Esc("5;37;40m"), 0x8f},
                      SgrCase{"EmptyParamsAreResets", Esc("1;;32m"), 0x02},
                      SgrCase{"UnknownParamsIgnored", Esc("4;7;39;38m"), 0x1e}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocalScreenWrap, RowOfEightyThenLineEndAdvancesOneRow) {
  LocalScreen screen;
  screen.Write(std::string(80, 'x'));
  // The cursor waits on column 80 with the wrap still pending. Had it wrapped at once, the return
  // and line feed would move down a second row and leave row 2 empty.
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_col(), 80);
  screen.Write("\r\nnext");
  EXPECT_EQ(Trimmed(screen, 2), "next");
}

TEST(LocalScreenWrap, NextCharacterWrapsToTheNextRow) {
  LocalScreen screen;
  screen.Write(std::string(80, 'x') + "y");
  EXPECT_EQ(screen.CharAt(1, 80), 'x');
  EXPECT_EQ(screen.CharAt(2, 1), 'y');
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_col(), 2);
}

TEST(LocalScreenWrap, CursorMovesCancelThePendingWrap) {
  // None of these can be seen to move past column 80, yet each must drop the pending wrap, so that
  // the y lands on row 1 and row 2 stays blank.
  for (std::string cancel : {std::string("\b"), Esc("C"), Esc("K"), std::string("\r")}) {
    LocalScreen screen;
    screen.Write(std::string(80, 'x') + cancel + "y");
    EXPECT_EQ(screen.CharAt(2, 1), ' ') << "after " << cancel.substr(1);
  }
  LocalScreen positioned;
  positioned.Write(std::string(80, 'x'));
  // The cursor is already at this place, but setting it still cancels the wrap, so the y
  // overwrites the last x.
  positioned.MoveCursor(1, 80);
  positioned.Write("y");
  EXPECT_EQ(positioned.CharAt(1, 80), 'y');
}

TEST(LocalScreenWrap, WrapAtTheWindowBottomScrollsTheWindow) {
  LocalScreen screen;
  screen.SetWindow(1, 23);
  // Row 23 is the bottom of the window, so the wrap scrolls it: "top" is lost from row 1, the row
  // of x moves up to 22 and the y starts the new row 23.
  screen.Write("top" + Esc("23;1H") + std::string(80, 'x') + "y");
  EXPECT_EQ(Trimmed(screen, 1), "");
  EXPECT_EQ(screen.RowText(22), std::string(80, 'x'));
  EXPECT_EQ(Trimmed(screen, 23), "y");
}

class LocalScreenWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each row gets its own letter, from A on row 1 to Y on row 25, so a letter shows which row a
    // line came from after a scroll.
    for (int row = 1; row <= LocalScreen::kRows; ++row)
      for (int col = 1; col <= 3; ++col) screen.PutCell(row, col, 'A' + row - 1, 0x70);
    screen.SetWindow(5, 10);
  }
  LocalScreen screen;
};

TEST_F(LocalScreenWindow, LineFeedAtBottomScrollsOnlyTheWindow) {
  // This differs from both the 0x70 of the filled cells and the default 0x07, so the check on row
  // 10 shows where the new row's colour came from.
  screen.SetAttribute(0x1f);
  screen.Write(Esc("10;1H") + "\n");
  EXPECT_EQ(screen.CharAt(4, 1), 'D');  // above the window
  EXPECT_EQ(screen.CharAt(5, 1), 'F');  // row 6 moved up
  EXPECT_EQ(screen.CharAt(9, 1), 'J');
  EXPECT_EQ(screen.At(10, 1), 0x1f20);   // new bottom row in the current attribute
  EXPECT_EQ(screen.CharAt(11, 1), 'K');  // below the window
  EXPECT_EQ(screen.cursor_row(), 10);
}

TEST_F(LocalScreenWindow, LineFeedBelowTheWindowMovesWithoutScrolling) {
  // The first line feed goes from row 24 to 25 and the other two stay there. Scrolling belongs to
  // the window's bottom row, 10, and not to the screen's.
  screen.Write(Esc("24;1H") + "\n\n\n");
  EXPECT_EQ(screen.cursor_row(), 25);
  for (int row = 1; row <= LocalScreen::kRows; ++row)
    EXPECT_EQ(screen.CharAt(row, 1), 'A' + row - 1);
}

TEST_F(LocalScreenWindow, ClearSequenceClearsTheWindowAndHomesToIt) {
  // Bright, yellow and blue make 0x1e, the attribute that the cleared cells must take on.
  screen.Write(Esc("1;33;44m") + Esc("2J"));
  EXPECT_EQ(screen.CharAt(4, 1), 'D');
  EXPECT_EQ(screen.At(5, 1), 0x1e20);
  EXPECT_EQ(screen.At(10, 3), 0x1e20);
  EXPECT_EQ(screen.CharAt(11, 1), 'K');
  EXPECT_EQ(screen.cursor_row(), 5);
  EXPECT_EQ(screen.cursor_col(), 1);
}

TEST_F(LocalScreenWindow, OtherClearParametersDoNothing) {
  // A missing parameter counts as 0 here, and only 2 clears, so neither the cells nor the cursor
  // may change.
  screen.Write(Esc("12;2H") + Esc("J") + Esc("1J") + Esc("3J"));
  EXPECT_EQ(screen.CharAt(5, 1), 'E');
  EXPECT_EQ(screen.cursor_row(), 12);
}

TEST_F(LocalScreenWindow, PositioningIsOnTheWholeScreen) {
  // Row 2 lies above the window of rows 5 to 10; if rows were counted from the window's top, the x
  // would land on row 6.
  screen.Write(Esc("2;2Hx"));
  EXPECT_EQ(screen.CharAt(2, 2), 'x');
}

TEST_F(LocalScreenWindow, InvalidWindowIsRefused) {
  // A top below the bottom leaves the old window in place, whereas 0 and 99 further down are in
  // the right order and are only clamped to 1 and 25.
  screen.SetWindow(20, 3);
  EXPECT_EQ(screen.window_top(), 5);
  EXPECT_EQ(screen.window_bottom(), 10);
  screen.SetWindow(0, 99);
  EXPECT_EQ(screen.window_top(), 1);
  EXPECT_EQ(screen.window_bottom(), 25);
}

TEST(LocalScreenErase, ToEndOfRowInTheCurrentAttribute) {
  LocalScreen screen;
  // White on red is 0x47. The erase covers the cursor's own column 4 through column 80, so d, e
  // and f become blanks in that colour while a, b and c keep theirs.
  screen.Write("abcdef" + Esc("1;4H") + Esc("0;37;41m") + Esc("0K"));
  EXPECT_EQ(screen.RowText(1).substr(0, 4), "abc ");
  EXPECT_EQ(screen.At(1, 4), 0x4720);
  EXPECT_EQ(screen.At(1, 80), 0x4720);
  EXPECT_EQ(screen.AttributeAt(1, 3), 0x07);
  EXPECT_EQ(screen.cursor_col(), 4);
  screen.Write(Esc("1;1H") + Esc("1K") + Esc("2K"));  // only "to end of line" is known
  EXPECT_EQ(screen.CharAt(1, 1), 'a');
}

TEST(LocalScreenCells, DirectWritesIgnoreCursorAndColour) {
  LocalScreen screen;
  screen.MoveCursor(3, 3);
  screen.PutCell(24, 80, 0xdb, 0xcf);
  screen.PutCell(26, 1, 'x', 0x07);  // off the screen: nothing
  EXPECT_EQ(screen.At(24, 80), 0xcfdb);
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.attribute(), 0x07);
}

TEST(LocalScreenCells, SetColorFoldsBlinkingForegrounds) {
  LocalScreen screen;
  // A foreground of 16 or more means that colour less 16, with the blink bit set. So 31 on 4 is 15
  // + 0x40 + 0x80 = 207, and 16 on 7 is 0 + 0x70 + 0x80 = 0xf0.
  screen.SetColor(31, 4);
  EXPECT_EQ(screen.attribute(), 207);
  screen.SetColor(16, 7);
  EXPECT_EQ(screen.attribute(), 0xf0);
}

TEST(LocalScreenCells, ScreensCompareByTheirCells) {
  LocalScreen a, b;
  EXPECT_EQ(a, b);
  b.Write("x");
  EXPECT_FALSE(a == b);
}

// Random bytes, heavy on the parser's own bytes, with windows changing in
// between: the model must never leave the screen.
TEST(LocalScreenFuzz, RandomStreamsKeepTheCursorOnTheScreen) {
  // The fixed seed gives the same streams on each run, so a failure can be repeated.
  std::mt19937 random(1994);
  const std::string alphabet = "\x1b[;0123456789HfABCDJKmsu\r\n\b\t\a?(";
  // One screen serves all the rounds, so a sequence cut off at the end of one write goes on in the
  // next.
  LocalScreen screen;
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    int length = static_cast<int>(random() % 64);
    // About half the bytes come from the alphabet, so that sequences do get completed; the rest
    // can have any value.
    for (int i = 0; i < length; ++i)
      bytes += random() % 2 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
    // The bounds run from 0 to 26, one past each edge, and may come in the wrong order, so clamped
    // and refused windows turn up too.
    if (round % 50 == 0)
      screen.SetWindow(static_cast<int>(random() % 27), static_cast<int>(random() % 27));
    screen.Write(bytes);
    ASSERT_GE(screen.cursor_row(), 1);
    ASSERT_LE(screen.cursor_row(), LocalScreen::kRows);
    ASSERT_GE(screen.cursor_col(), 1);
    ASSERT_LE(screen.cursor_col(), LocalScreen::kCols);
    ASSERT_LE(screen.window_top(), screen.window_bottom());
  }
}

// A whole write takes runs of text and complete sequences at once; written
// byte by byte, every byte goes through the parser's table. The game's own
// screens and random streams heavy on sequence bytes must come out the same.
TEST(LocalScreenFuzz, WholeWritesAgreeWithWritesByteByByte) {
  std::vector<std::string> streams;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(KNOWLOFT_SOURCE_DIR) + "/data/screens")) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    streams.push_back(bytes.str());
  }
  std::mt19937 random(1995);
  // The pieces are joined at random, so sequences get broken off and restarted. The 85 letters run
  // past the end of a row, 99999 is far off the screen, and the run of semicolons gives one
  // sequence many empty parameters.
  const std::vector<std::string> pieces = {"\x1b[", "\x1b",   "[",
                                           ";",     "0",      "1",
                                           "5",     "37",     "44",
                                           "m",     "H",      "f",
                                           "A",     "C",      "J",
                                           "K",     "s",      "u",
                                           "\r",    "\n",     "\b",
                                           "\a",    "x",      std::string(85, 'w'),
                                           "\x7f",  "\xdb",   "?",
                                           "(",     " ",      ":",
                                           "~",     "99999;", ";;;;;;;;;;;;;;;;;"};
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    for (int i = 0; i < 200; ++i) bytes += pieces[random() % pieces.size()];
    streams.push_back(bytes);
  }
  for (const std::string& bytes : streams) {
    LocalScreen whole, bytewise;
    // Both screens get the same window, smaller than the screen, so the streams also scroll with
    // rows above and below that must stay put.
    whole.SetWindow(3, 20);
    bytewise.SetWindow(3, 20);
    whole.Write(bytes);
    // The length of 1 is given because a single char has no terminator, and it lets a NUL byte
    // through as well.
    for (char c : bytes) bytewise.Write(std::string_view(&c, 1));
    whole.Write("Z\x1b[2CY");  // shows a pending wrap and the parser's state
    bytewise.Write("Z\x1b[2CY");
    ASSERT_TRUE(whole == bytewise) << bytes;
    // Screens compare by their cells alone, so cursor, attribute and beeps need checks of their
    // own.
    ASSERT_EQ(whole.cursor_row(), bytewise.cursor_row()) << bytes;
    ASSERT_EQ(whole.cursor_col(), bytewise.cursor_col()) << bytes;
    ASSERT_EQ(whole.attribute(), bytewise.attribute()) << bytes;
    ASSERT_EQ(whole.beeps(), bytewise.beeps()) << bytes;
  }
}

}  // namespace
}  // namespace knowloft
