#include "door/signal_handling.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "door/check_time.h"
#include "door/exit.h"
#include "dropfiles/door_sys.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "support/door_fixture.h"
#include "support/door_sys_call.h"

namespace knowloft::testing {
namespace {

// A remote caller from DOOR.SYS with the port open, as start-up leaves it.
class SignalHandlingTest : public DoorTest {
 protected:
  SignalHandlingTest() { BeginDoorSysCall(door, tp, dir); }
  bool DoorSysWrittenBack() const { return testing::DoorSysWrittenBack(dir); }
};

// The BBS's shutdown, a sysop's Ctrl-C or kill: every signal that would
// end the process ends the call instead, the BBS's data written back.
TEST(EndsTheCallTest, SignalsThatWouldEndTheProcessAndNothingElse) {
  for (int ending : {SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPWR, SIGRTMIN})
    EXPECT_TRUE(EndsTheCall(ending)) << SignalName(ending);
  for (int other : {SIGHUP, SIGCHLD, SIGWINCH, SIGPIPE, SIGSEGV, SIGTSTP, SIGCONT})
    EXPECT_FALSE(EndsTheCall(other)) << SignalName(other);
}

class EndingSignalTest : public SignalHandlingTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignalTest, EndsTheCallAsACarrierLossWithTheDropFileWrittenBack) {
  tp.signals.pending = {GetParam()};
  EXPECT_THROW(HandlePendingSignals(door), ProgramEnd);
  EXPECT_TRUE(DoorSysWrittenBack());
  EXPECT_EQ(tp.link.closes, 1) << "the caller's terminal modes are given back";
  EXPECT_TRUE(LoggedWith("ended by " + SignalName(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest,
                         ::testing::Values(SIGTERM, SIGINT, SIGQUIT, SIGUSR1),
                         [](const auto& info) { return SignalName(info.param); });

TEST_F(SignalHandlingTest, SighupIsTheCallerHangingUpWhenTheCallersEndIsTheControllingTerminal) {
  tp.link.controlling_terminal = true;  // stdio on the BBS's pseudo-terminal
  tp.signals.pending = {SIGHUP};
  EXPECT_THROW(HandlePendingSignals(door), ProgramEnd);
  EXPECT_TRUE(DoorSysWrittenBack());
  EXPECT_FALSE(tp.console.gone);
  EXPECT_TRUE(LoggedWith("the caller's terminal hung up"));
  EXPECT_FALSE(LoggedWith("console"));
}

// A socket, a serial line or an inherited terminal: none can send SIGHUP.
TEST_F(SignalHandlingTest, SighupWithAnyOtherCallerEndIsTheConsoleGoingAway) {
  tp.signals.pending = {SIGHUP};
  int32_t last_key = SecondsOfDay(tp.clock);
  EXPECT_NO_THROW(CheckTime(door, last_key));  // handled on the next pass
  EXPECT_TRUE(tp.console.gone);
  EXPECT_TRUE(tp.console.headless());
  EXPECT_TRUE(LoggedWith("console hung up"));
  EXPECT_FALSE(DoorSysWrittenBack()) << "the call goes on";
}

TEST_F(SignalHandlingTest, ALocalCallEndsWithItsConsole) {
  MakeLocal();
  // The same signal leaves a socket caller's call running; only local mode makes it end the
  // program.
  tp.signals.pending = {SIGHUP};
  EXPECT_THROW(HandlePendingSignals(door), ProgramEnd);
  EXPECT_TRUE(tp.console.gone);
}

}  // namespace
}  // namespace knowloft::testing
