/*
 * Checks how a call ends: what the goodbye looks like, what goes back into DOOR.SYS and what the
 * sysop's screen shows. The fixture puts a DOOR.SYS in a temporary directory, reads it into the
 * door and opens the caller's line; a test then changes a few fields and leaves through ExitDoor
 * or CarrierLost. Both end by throwing ProgramEnd, so the test carries on and can compare the
 * bytes sent, the local screen and the file.
 */
#include "door/exit.h"

#include <gtest/gtest.h>

#include "door/command_tail.h"
#include "dropfiles/door_sys.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "serial/com.h"
#include "support/door_fixture.h"
#include "support/door_sys_fixture.h"

namespace knowloft::testing {
namespace {

// The file before the exit. Tests that expect no write-back compare the whole file with it, so
// even a changed line end would show.
const std::string kDoorSysAsLeft = JoinLinesLf(DoorSysLines());

class ExitTest : public DoorTest {
 protected:
  // A remote caller from DOOR.SYS with the port open and carrier loss
  // watched, as start-up leaves it.
  ExitTest() {
    dir.Put("DOOR.SYS", kDoorSysAsLeft);
    door.caller.DropFilePath = "DOOR.SYS";
    // ReadDoorSys is handed only the door, so the path has to be in the record first. The BBS name
    // and the time are set after it so that the read cannot replace them.
    ReadDoorSys(door);
    door.caller.BbsName = "Test BBS";
    door.caller.TimeLeft = 41;
    ConnectCaller();
    ArmCarrierLossEvent(door);
  }
  void Exit(Goodbye goodbye) { EXPECT_THROW(ExitDoor(door, goodbye), ProgramEnd); }
  bool DoorSysWrittenBack() const {
    std::vector<std::string> lines = SplitCrLf(dir.Get("DOOR.SYS"));
    return lines.size() == 52 && lines[18] == std::to_string(door.caller.TimeLeft);
  }
  bool LocalScreenShows(const std::string& text) const {
    for (int row = 1; row <= LocalScreen::kRows; ++row)
      if (tp.screen.RowText(row).find(text) != std::string::npos) return true;
    return false;
  }
  // The caller's row holding `text` and the column it starts in.
  std::pair<int, int> CallerPlaceOf(CallerTerminal& caller, const std::string& text) const {
    for (int row = 1; row <= 25; ++row) {
      // find counts from 0 and screen columns from 1, hence the + 1; {0, 0} can therefore only
      // mean that the text is on no row.
      size_t at = caller.Row(row).find(text);
      if (at != std::string::npos) return {row, static_cast<int>(at) + 1};
    }
    return {0, 0};
  }
};

TEST_F(ExitTest, ConsoleStartReturnsToDosAndWritesNothing) {
  // The tail alone makes this a console start: the record still describes the remote DOOR.SYS
  // caller, yet neither the line nor the file is touched.
  door.state.CommandTail = "LOCAL";
  Exit(Goodbye::kSay);
  EXPECT_TRUE(LocalScreenShows("Returning you to DOS"));
  EXPECT_EQ(dir.Get("DOOR.SYS"), kDoorSysAsLeft);
  EXPECT_EQ(tp.link.sent.find("Thank"), std::string::npos);
  EXPECT_FALSE(LocalScreenShows("Error writing System File!!"));
}

TEST_F(ExitTest, AnsiCallerSeesTheGoodbyeCentredInColour) {
  Exit(Goodbye::kSay);
  CallerTerminal& caller = CallerScreen();
  auto [thanks_row, thanks_col] = CallerPlaceOf(caller, "Thank you for using KNOWLOFT");
  ASSERT_GT(thanks_row, 0) << tp.link.sent;
  EXPECT_EQ(thanks_col, 25);
  EXPECT_EQ(caller.Foreground(thanks_row, thanks_col), 14);
  // "Thank you for using " is 20 characters long, so this is the first letter of the program name;
  // "Please wait while " below is 18.
  EXPECT_EQ(caller.Foreground(thanks_row, thanks_col + 20), 12) << "the name stands out";

  auto [wait_row, wait_col] = CallerPlaceOf(caller, "Please wait while Test BBS reloads.");
  EXPECT_EQ(wait_row, thanks_row + 2);
  EXPECT_EQ(wait_col, 22);
  EXPECT_EQ(caller.Foreground(wait_row, wait_col), 11);
  EXPECT_EQ(caller.Foreground(wait_row, wait_col + 18), 13) << "the BBS name stands out";

  EXPECT_TRUE(DoorSysWrittenBack());
  EXPECT_EQ(tp.link.closes, 1);
}

TEST_F(ExitTest, PlainCallerGetsTheGoodbyeCentredByBlanks) {
  // Without ANSI there is no cursor positioning, so blanks do the centring and the text starts one
  // column after the pad: 26 blanks give column 27.
  door.caller.AnsiMode = kOff;
  door.caller.ColorEnabled = kOff;
  Exit(Goodbye::kSay);
  CallerTerminal& caller = CallerScreen();
  // 29 and 35 characters: the halves 25.5 and 22.5 go to 26 and 22.
  EXPECT_EQ(CallerPlaceOf(caller, "Thank you for using KNOWLOFT").second, 27);
  EXPECT_EQ(CallerPlaceOf(caller, "Please wait while Test BBS reloads.").second, 23);
  EXPECT_TRUE(DoorSysWrittenBack());
}

struct PadCase {
  const char* name;
  std::string program_name;
  std::string bbs_name;
  size_t thanks_pad;
  size_t wait_pad;
};

class GoodbyePadTest : public ExitTest, public ::testing::WithParamInterface<PadCase> {};

// The pad is half of what 80 columns leave beside the text, whose length counts as 78 at most. The
// text itself still goes out whole, which is why the full names are searched for.
TEST_P(GoodbyePadTest, PadComesFromTheCutUpperCaseText) {
  const PadCase& p = GetParam();
  door.caller.AnsiMode = kOff;
  door.program.ProgramName = p.program_name;
  door.caller.BbsName = p.bbs_name;
  Exit(Goodbye::kSay);
  const std::string& sent = tp.link.sent;
  EXPECT_NE(
      sent.find("\r\n" + std::string(p.thanks_pad, ' ') + "Thank you for using " + p.program_name),
      std::string::npos)
      << sent;
  EXPECT_NE(sent.find("\r\n" + std::string(p.wait_pad, ' ') + "Please wait while " +
                      Trim(p.bbs_name) + " reloads."),
            std::string::npos)
      << sent;
}

// "QUIZ" makes 24 characters, so (80 - 24) / 2 = 28. "  A BBS  " is trimmed to 5, giving 32
// characters and a pad of 24. The long names make 90 and 87 characters, both counted as 78, which
// leaves 1.
INSTANTIATE_TEST_SUITE_P(
    Exit, GoodbyePadTest,
    ::testing::Values(PadCase{"even_halves_up", "KNOWLOFT ", "Test BBS", 26, 22},
                      PadCase{"odd_length", "QUIZ", "  A BBS  ", 28, 24},
                      PadCase{"cut_at_78", std::string(70, 'N'), std::string(60, 'B'), 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExitTest, QuietExitWritesBackWithoutGoodbye) {
  Exit(Goodbye::kSkip);
  EXPECT_EQ(tp.link.sent, "");
  EXPECT_TRUE(DoorSysWrittenBack());
  EXPECT_EQ(tp.link.closes, 1);
  EXPECT_FALSE(dir.Has("HTCHWK.ERR"));
}

TEST_F(ExitTest, CarrierLossDuringTheGoodbyeEndsTheCallOnce) {
  tp.link.hang_up_when_drained = true;  // gone after the first bytes
  Exit(Goodbye::kSay);
  EXPECT_EQ(tp.link.sent.find("Thank"), std::string::npos);
  EXPECT_TRUE(LocalScreenShows("Carrier lost ... Loading Test BBS"));
  EXPECT_EQ(tp.screen.RowText(10).find("Carrier lost ..."), 19u);
  // The interrupted goodbye does not go on after the carrier-loss exit.
  EXPECT_FALSE(LocalScreenShows("Thank you"));
  EXPECT_FALSE(LocalScreenShows("Please wait"));
  EXPECT_TRUE(DoorSysWrittenBack());
  // The loss strikes inside an exit already under way, and the port must still be closed just
  // once.
  EXPECT_EQ(tp.link.closes, 1);
}

TEST_F(ExitTest, CarrierLossWithTheLocalDisplayOffShowsNothing) {
  door.caller.LocalDisplay = kOff;
  tp.link.carrier = false;
  EXPECT_THROW(CarrierLost(door), ProgramEnd);
  EXPECT_FALSE(LocalScreenShows("Carrier lost"));
  std::vector<std::string> lines = SplitCrLf(dir.Get("DOOR.SYS"));
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[5], "N") << "the display flag goes back as the sysop left it";
}

TEST_F(ExitTest, KindsThatAreNoDropFileAreReportedAndNothingIsWritten) {
  for (int kind : {int{kNoDropFile}, 14, -1}) {
    // Clears the message of the pass before, which would otherwise satisfy the check for this
    // kind.
    tp.screen.ClearWindow();
    door.caller.DropFileType = static_cast<int16_t>(kind);
    Exit(Goodbye::kSkip);
    EXPECT_EQ(tp.screen.RowText(20).substr(19, 27), "Error writing System File!!") << kind;
    EXPECT_EQ(dir.Get("DOOR.SYS"), kDoorSysAsLeft) << kind;
  }
}

TEST_F(ExitTest, KindsTheBbsReadsNothingBackFromAreLeftAlone) {
  // Unlike the kinds above, these end without an error message although nothing is written.
  for (int kind : {int{kGtUserBbs}, int{kDoor32Sys}, int{kChainTxt}, int{kDescribedDropFile}, 5}) {
    door.caller.DropFileType = static_cast<int16_t>(kind);
    Exit(Goodbye::kSkip);
    EXPECT_FALSE(LocalScreenShows("Error writing System File!!")) << kind;
    EXPECT_EQ(dir.Get("DOOR.SYS"), kDoorSysAsLeft) << kind;
  }
}

TEST_F(ExitTest, PendingErrorIsLoggedAtExit) {
  // An error still recorded in the state is written out by the exit, stamped with the test clock's
  // date and time.
  door.state.LastErrorCode = 53;
  door.state.LastErrorLine = 120;
  Exit(Goodbye::kSkip);
  EXPECT_EQ(dir.Get("HTCHWK.ERR"),
            "Hatchwork: ERROR #  53  AT LINE  120  ON 03-15-1994 AT 14:30:00\r\n");
}

// A word is bounded by blanks or the ends of the tail, and case does not matter. "/LOCAL" fails
// because the slash belongs to the word, and a directory called "local" in a path fails likewise.
TEST(StartedLocalTest, LocalCountsOnlyAsAWordOfItsOwn) {
  TestPlatform tp;
  Door door(tp.platform);
  for (auto [tail, local] : {std::pair{"LOCAL", true},
                             {"  local ", true},
                             {"KNOW.CFG LOCAL /FD", true},
                             {"c:\\localbbs\\k.cfg", false},
                             {"/usr/local/bbs/knowloft.cfg", false},
                             {"KNOW.CFG /LOCAL", false},
                             {"KNOW.CFG /FD", false},
                             {"", false}}) {
    door.state.CommandTail = tail;
    EXPECT_EQ(StartedLocal(door), local) << tail;
  }
}

}  // namespace
}  // namespace knowloft::testing
