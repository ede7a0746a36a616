/*
 * Runs ErrorTrap and reads what it leaves behind on the sysop's screen, in the logs and on the
 * caller's line. The trap leaves by throwing ProgramEnd, so the checks come after the catch. A
 * second test covers a code without a message of its own.
 */
#include "display/error_trap.h"

#include <gtest/gtest.h>

#include "display/caller_notice.h"
#include "display/end_reason.h"
#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::DoorTest;

class ErrorTrapTest : public DoorTest {};

TEST_F(ErrorTrapTest, ShowsTheErrorScreenLogsOneLineAndEnds) {
  ConnectCaller();
  dir.Put("HTCHWK.ERR", "earlier line\r\n");
  try {
    ErrorTrap(door, 53, 0, "reading /games/knowloft/SPORTS.DAT");
    ADD_FAILURE() << "the trap returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exit_code, kExitErrorTrap);
  }
  EXPECT_EQ(dir.Get("HTCHWK.ERR"),
            "earlier line\r\nHatchwork: ERROR #  53  in Line 0  ON 03-15-1994 AT 14:30:01\r\n");
  EXPECT_EQ(tp.screen.RowText(20).substr(19, 31), "File not found  Aborting.......");
  EXPECT_EQ(tp.screen.AttributeAt(20, 20), 0x8c);  // blinking light red
  EXPECT_EQ(tp.screen.CharAt(8, 21), '#');
  EXPECT_EQ(tp.link.sent, std::string("\r\n") + kNotSetUpLine + "\r\n");
  EXPECT_EQ(tp.link.closes, 1) << "the caller's line is given back";
  EXPECT_EQ(dir.Get(kDoorLogName),
            "03-15-1994 14:30:00 node 1: error 53 (File not found) at 0: reading "
            "/games/knowloft/SPORTS.DAT\r\n");
  EXPECT_EQ(tp.screen.beeps(), 1);
}

TEST_F(ErrorTrapTest, UnlistedCodesAreUndefinedAndTheLogIsCreated) {
  EXPECT_THROW(ErrorTrap(door, 8, 120), ProgramEnd);
  // The 38 characters end at "ON", just before the date.
  EXPECT_EQ(dir.Get("HTCHWK.ERR").substr(0, 38), "Hatchwork: ERROR #  8  in Line 120  ON");
  EXPECT_EQ(tp.screen.RowText(20).substr(19, 15), "Undefined error");
  EXPECT_EQ(ErrorMessage(62), "Input Past End");
  // The minus sign takes the place of the leading space; the trailing space stays.
  EXPECT_EQ(PrintNumber(-5), "-5 ");
}

}  // namespace
}  // namespace knowloft
