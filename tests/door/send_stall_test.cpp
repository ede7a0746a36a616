#include "door/send_stall.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "display/display_text.h"
#include "display/status_line.h"
#include "platform/failure.h"
#include "support/door_fixture.h"
#include "support/door_sys_call.h"

namespace knowloft::testing {
namespace {

// A DOOR.SYS caller whose terminal stops reading in the middle of a screen.
class SendStallTest : public DoorTest {
 protected:
  SendStallTest() {
    BeginDoorSysCall(door, tp, dir);
    door.state.LastKeyTime = SecondsOfDay(tp.clock);
    tp.link.takes_nothing = true;
  }

  // Sends a screen the caller never takes; gives the seconds it waited.
  int SendUntilTheCallEnds() {
    EXPECT_THROW(DisplayText(door, "A screen the caller never reads", {.newline = 1}), ProgramEnd);
    return tp.link.stalled_seconds;
  }
  std::string LocalScreenText() const {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += tp.screen.RowText(row) + "\n";
    return text;
  }
  bool DoorSysWrittenBack() const { return testing::DoorSysWrittenBack(dir); }
};

TEST_F(SendStallTest, ACallerWhoTakesNothingForAMinuteIsALostCarrier) {
  const int waited = SendUntilTheCallEnds();
  EXPECT_GE(waited, kSendStallSeconds);
  EXPECT_LE(waited, kSendStallSeconds + 1);
  EXPECT_TRUE(DoorSysWrittenBack());
  EXPECT_TRUE(LoggedWith("took nothing sent for 60 seconds"));
  EXPECT_EQ(tp.link.sent, "") << "nothing more was forced onto the line";
}

// The BBS's SIGTERM, the caller's time and the keyboard time-out are
// answered while the send waits, each in its usual way.
TEST_F(SendStallTest, SignalsAndTimeLimitsAreAnsweredWhileTheSendWaits) {
  tp.link.while_stalled = [this](int seconds) {
    if (seconds == 10) tp.signals.pending = {SIGTERM};
  };
  EXPECT_EQ(SendUntilTheCallEnds(), 10);
  EXPECT_TRUE(DoorSysWrittenBack());
  EXPECT_TRUE(LoggedWith("ended by SIGTERM"));
}

TEST_F(SendStallTest, TheCallersTimeRunningOutEndsTheCallWithItsText) {
  door.caller.TimeLeftAtStart = 1;  // under two minutes left: expired at the first look
  RecomputeTimeFigures(door);
  door.caller.TimeLeft = 30;  // as the last status line drew it
  EXPECT_LE(SendUntilTheCallEnds(), 1);
  EXPECT_NE(LocalScreenText().find("Sorry, but your time has expired!"), std::string::npos);
  EXPECT_TRUE(DoorSysWrittenBack());
}

TEST_F(SendStallTest, TheKeyboardTimeOutCountsOnWhileTheSendWaits) {
  door.state.LastKeyTime = SecondsOfDay(tp.clock) - 290;  // ten seconds before the time-out
  const int waited = SendUntilTheCallEnds();
  EXPECT_GE(waited, 10);
  EXPECT_LT(waited, kSendStallSeconds);
  EXPECT_NE(LocalScreenText().find("Keyboard timeout"), std::string::npos);
  EXPECT_TRUE(DoorSysWrittenBack());
}

// The sysop's console closing while the send waits is no reason to end the
// call; the stall still counts from the last byte taken.
TEST_F(SendStallTest, TheConsoleGoingAwayLetsTheSendWaitOn) {
  tp.link.while_stalled = [this](int seconds) {
    if (seconds == 5) tp.signals.pending = {SIGHUP};
  };
  EXPECT_EQ(SendUntilTheCallEnds(), kSendStallSeconds);
  EXPECT_TRUE(tp.console.gone);
  EXPECT_TRUE(LoggedWith("took nothing"));
}

}  // namespace
}  // namespace knowloft::testing
