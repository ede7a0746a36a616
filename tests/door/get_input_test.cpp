#include "door/get_input.h"

#include <gtest/gtest.h>

#include "display/display_text.h"
#include "platform/console.h"
#include "platform/failure.h"
#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::CallerTerminal;
using testing::DoorTest;

class GetInputTest : public DoorTest {
 protected:
  GetInputTest() { ConnectCaller(); }
  void Ask(InputOptions options) { GetInput(door, options); }
  const std::string& Result() const { return door.state.InputResult; }
  // No length is set here, so the fields of most tests finish on Enter although autoFinish is on.
  static InputOptions Visible() { return {.echoFg = 14, .autoFinish = 1, .echo = 1}; }
};

TEST_F(GetInputTest, EnterOnAnEmptyFieldGivesAnEmptyResultAfterALineFeed) {
  tp.link.incoming.Add("\r");
  door.screen.CursorRow = 5;
  Ask(Visible());
  // An empty string is a valid answer and differs from the "-1" of a field that ran out of time.
  EXPECT_EQ(Result(), "");
  EXPECT_EQ(door.screen.CursorRow, 6);
}

TEST_F(GetInputTest, CallerAndSysopTypeIntoOneFieldEchoedOnBothScreens) {
  tp.link.incoming.Add("ab");
  // The sysop's keys arrive later than the caller's, so "ab" is already in the field when "cd"
  // follows. Keys ready in the same pass would compete, as
  // ALocalKeyWinsOverACallerByteInTheSamePass shows.
  tp.console.keys.Add("cd\r", 2000);
  Ask({.echoFg = 14,
       .prompt = "Name: ",
       .promptFg = 13,
       .promptRow = 4,
       .promptCol = 2,
       .echo = 1});
  EXPECT_EQ(Result(), "abcd");
  EXPECT_EQ(tp.screen.RowText(4).substr(1, 10), "Name: abcd");
  // The prompt fills columns 2 to 7, so column 9 holds the typed "b". 0x0e is foreground 14 on
  // background 0.
  EXPECT_EQ(tp.screen.AttributeAt(4, 9), 0x0e);
  testing::CallerTerminal& caller = CallerScreen();
  EXPECT_EQ(caller.Row(4), " Name: abcd");
  EXPECT_EQ(caller.Foreground(4, 2), 13);
  EXPECT_EQ(caller.Foreground(4, 8), 14);
}

TEST_F(GetInputTest, OnlyCodes32To127EverEnterTheField) {
  // The length is given because the text contains a zero byte, which would otherwise end it. The
  // literal is split after \xff and \x7f so that the following "b" and "c" are not read as further
  // hex digits.
  tp.link.incoming.Add(
      std::string("a\x01[\xff"
                  "b\x00\x7f"
                  "c\r",
                  9));
  tp.console.keys.AddItem(ExtendedKey(kScanF1));
  tp.console.keys.Add("\x80");
  Ask(Visible());
  // DEL erases the "b"; a "[" on its own is a character.
  EXPECT_EQ(Result(), "a[c");
}

TEST_F(GetInputTest, TheCallersTerminalSequencesTypeNothing) {
  // An arrow key, a late cursor-position answer, a keypad key, a lone ESC.
  tp.link.incoming.Add(
      "\x1b[A1\x1b[12;40R2\x1bOP3\x1b"
      "4\r");
  Ask(Visible());
  EXPECT_EQ(Result(), "1234");
}

TEST_F(GetInputTest, ALocalKeyWinsOverACallerByteInTheSamePass) {
  tp.link.incoming.Add("x\r");
  tp.console.keys.Add("y");
  Ask(Visible());
  // The caller's "x", read in the same pass, is dropped rather than kept for later. Its Enter
  // comes in a later pass and finishes the field.
  EXPECT_EQ(Result(), "y");
}

TEST_F(GetInputTest, StarIsDroppedOnlyWithTheFossilDriver) {
  tp.link.incoming.Add("*1\r");
  Ask(Visible());
  EXPECT_EQ(Result(), "*1");
  door.state.UseFossil = 1;
  tp.link.incoming.Add("*1\r");
  Ask(Visible());
  EXPECT_EQ(Result(), "1");
}

TEST_F(GetInputTest, LengthLimitFinishesOrRefusesWithABell) {
  // No Enter is queued: with autoFinish the first character fills the field and ends it.
  tp.link.incoming.Add("q");
  Ask({.maxLength = 1, .autoFinish = 1, .echo = 1});
  EXPECT_EQ(Result(), "q");

  tp.link.sent.clear();
  // The 81st "z" is refused with a bell and Enter is still needed. The bytes sent were cleared
  // first, so the bell belongs to this field.
  tp.link.incoming.Add(std::string(81, 'z') + "\r");
  Ask({.maxLength = 80, .autoFinish = 0});
  EXPECT_EQ(Result(), std::string(80, 'z'));
  EXPECT_NE(tp.link.sent.find('\a'), std::string::npos);
}

// The markup switch covers the echo of one typed key only: a key refused
// for a full field must not leave the next text of the door uncoloured
// with its markup characters showing.
TEST_F(GetInputTest, ARefusedKeyLeavesTheMarkupOfTheNextTextWorking) {
  tp.link.incoming.Add("ab\r");
  Ask({.maxLength = 1, .autoFinish = 0, .echo = 1});
  ASSERT_EQ(Result(), "a");
  tp.link.sent.clear();
  DisplayText(door, "Thank you for using ^KNOWLOFT ^", {.fg = 14, .row = 5, .col = 1, .markup = 1});
  CallerTerminal& caller = CallerScreen();
  EXPECT_EQ(caller.Text(5, 1, 30), "Thank you for using KNOWLOFT  ");
  EXPECT_EQ(caller.Foreground(5, 1), 14);
  EXPECT_EQ(caller.Foreground(5, 21), 12);
}

TEST_F(GetInputTest, HiddenInputEditsButNeverMovesTheCursor) {
  door.screen.CursorRow = 3;
  door.screen.CursorCol = 10;
  tp.link.incoming.Add("abc\b\r");
  // Suppresses the line feed after the field, so the row stays 3. GetInput sets it back to 0, so
  // it holds for one field only.
  door.state.NoFinalNewline = 1;
  Ask({.maxLength = 80});
  EXPECT_EQ(Result(), "ab");
  EXPECT_NE(tp.link.sent.find("\b \b"), std::string::npos);
  EXPECT_EQ(door.screen.CursorCol, 9);  // the backspace still steps back
  EXPECT_EQ(door.state.NoFinalNewline, 0);
  EXPECT_EQ(door.screen.CursorRow, 3);
}

TEST_F(GetInputTest, TimeLimitGivesMinusOneAndDropsTheText) {
  tp.link.incoming.Add("abc");
  Ask({.timeLimit = 120, .echo = 1});
  EXPECT_EQ(Result(), "-1");
  // More than 120 seconds, not 120 itself.
  EXPECT_EQ(SecondsOfDay(tp.clock), 14 * 3600 + 30 * 60 + 121);
}

TEST_F(GetInputTest, WordWrapMovesThePartialWordDownAndBackspaceBringsTheLineBack) {
  door.screen.CursorRow = 5;
  door.screen.CursorCol = 1;
  // 70 + 1 + 8 characters from column 1 leave the cursor in column 80. The "c" then takes the
  // unfinished word "bbbbbbbb" with it to row 6.
  std::string first = std::string(70, 'a') + " bbbbbbbb";  // 79 characters
  tp.link.incoming.Add(first + "c");
  Ask({.timeLimit = 30, .echo = 1});  // times out: we only look at the screens
  EXPECT_EQ(tp.screen.RowText(5), std::string(70, 'a') + std::string(10, ' '));
  EXPECT_EQ(tp.screen.RowText(6).substr(0, 10), "bbbbbbbbc ");

  tp.link.incoming.Add(first + "cd\r");
  door.screen.CursorRow = 5;
  door.screen.CursorCol = 1;
  Ask({.echo = 1});
  // The wrap exists only on the screens; the result has no line break in it.
  EXPECT_EQ(Result(), first + "cd");

  // Erase the ten characters of the new line: the first line comes back
  // with its blank, and the next backspace removes that blank.
  door.screen.CursorRow = 5;
  door.screen.CursorCol = 1;
  // 80 characters are typed and ten erased, which leaves the 70 of "a" before the "X". The erasing
  // therefore runs across the wrap into the line above.
  tp.link.incoming.Add(first + "c" + std::string(10, '\b') + "X\r");
  Ask({.echo = 1});
  EXPECT_EQ(Result(), std::string(70, 'a') + "X");
}

TEST_F(GetInputTest, FirstLineRestoredByBackspaceEndsAfterThePrompt) {
  // Typing starts at column 11 after the prompt; 68 characters reach 79.
  std::string first = std::string(60, 'a') + " bbbbbbb";
  // Eight backspaces take off "bbbbbbbc" and leave the blank. The prompt's 10 columns and 60 of
  // "a" put that blank in column 71, so "Z" must land in column 72.
  tp.link.incoming.Add(first + "c" + std::string(8, '\b') + "Z\r");
  Ask({.prompt = "Answer:   ", .promptRow = 5, .promptCol = 1, .echo = 1});
  EXPECT_EQ(Result(), std::string(60, 'a') + " Z");
  EXPECT_EQ(tp.screen.RowText(5).substr(70, 2), " Z");  // right after the restored text
  EXPECT_EQ(tp.screen.RowText(6).substr(0, 8), "        ");
}

TEST_F(GetInputTest, WrappingStopsAtTwentyLinesAndHiddenInputNeverWraps) {
  door.screen.CursorRow = 1;
  door.screen.CursorCol = 1;
  std::string line = std::string(70, 'w') + " ";  // each 79-column line wraps once
  std::string typed;
  for (int i = 0; i < 22; ++i) typed += line + std::string(8, 'x');
  tp.link.incoming.Add(typed + "\r");
  Ask({.echo = 1});
  EXPECT_LT(Result().size(), typed.size());  // the rest was refused
  // The result must be the beginning of what was typed: once a key is refused, no later one may
  // slip in and leave a gap.
  EXPECT_EQ(Result(), typed.substr(0, Result().size()));

  door.screen.CursorRow = 5;
  door.screen.CursorCol = 80;
  // Blanks at the last column would let a visible field wrap. The row must stay 5 because hidden
  // text takes up no screen space.
  tp.link.incoming.Add("a b c\r");
  door.state.NoFinalNewline = 1;
  Ask({.maxLength = 80});
  EXPECT_EQ(Result(), "a b c");
  EXPECT_EQ(door.screen.CursorRow, 5);
}

TEST_F(GetInputTest, AFieldWithoutALengthStillHasOne) {
  struct Case {
    const char* what;
    InputOptions options;
    size_t kept;
  } cases[] = {
      // Typing starts at column 1: after 79 characters the cursor stands in
      // the last column, where a line wraps, and a line without a blank
      // cannot.
      {"unbroken text on a wrapping field", {.echo = 1}, 79},
      {"hidden input holds one screen line", {}, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    door.screen.CursorRow = 5;
    door.screen.CursorCol = 1;
    tp.link.sent.clear();
    tp.link.incoming.Add(std::string(300, 'x') + "\r");
    Ask(c.options);
    EXPECT_EQ(Result(), std::string(c.kept, 'x'));
    EXPECT_NE(tp.link.sent.find('\a'), std::string::npos) << "refused keys ring the bell";
  }
}

TEST_F(GetInputTest, CarrierLossEndsTheProgram) {
  tp.link.incoming.Add("ab");
  tp.link.hang_up_when_drained = true;
  EXPECT_THROW(Ask(Visible()), ProgramEnd);
}

TEST_F(GetInputTest, IdleWaitSleepsUntilTheNextSecondInsteadOfSpinning) {
  // Enter comes after ten seconds. One wait for each second makes about ten, so 12 leaves a little
  // room, while a busy loop would need far more.
  tp.console.keys.Add("\r", 10000);
  MakeLocal();
  Ask(Visible());
  EXPECT_LE(tp.waiter.waits, 12);
}

}  // namespace
}  // namespace knowloft
