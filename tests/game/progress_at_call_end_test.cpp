// Whole remote calls on the test platform, ended in every way a call ends
// other than the caller's own Q or E: the next call resumes where the caller
// stood, with the score earned.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>

#include "platform/console.h"
#include "support/caller_terminal.h"
#include "support/remote_game_call.h"

namespace knowloft::testing {
namespace {

using ProgressAtCallEndTest = RemoteGameCallTest;

struct WayOut {
  const char* name;
  std::function<void(TestPlatform&, Door&)> end;
};

class EveryWayOutTest : public ProgressAtCallEndTest,
                        public ::testing::WithParamInterface<WayOut> {};

TEST_P(EveryWayOutTest, TheNextCallResumesAtTheQuestionOnScreenWithItsScore) {
  // ANSI yes, title, category 2, two right answers: question 3 is on screen.
  Call("Y\r\r2\rA\rA\r", [&](Door& door) { GetParam().end(tp, door); });
  EXPECT_EQ(dir.Get("PLAYERS.DAT").substr(30, 24), "1  3  1  1  1  10       ");
  EXPECT_EQ(SplitCrLf(dir.Get("DOOR.SYS")).size(), 52u) << "the drop file still goes back";

  PutDoorSys(DoorSysLines());  // the BBS's file for the next call
  Call("Y\r\r2\r", [&](Door&) { tp.link.carrier = false; });
  CallerTerminal caller;
  caller.Feed(tp.link.sent);
  EXPECT_EQ(caller.Text(13, 30, 3), "3  ");
  EXPECT_EQ(caller.Text(19, 17, 3), "10 ");
  EXPECT_EQ(dir.Get("PLAYERS.DAT").size(), 64u) << "one record, rewritten in place";
}

INSTANTIATE_TEST_SUITE_P(
    ProgressAtCallEnd, EveryWayOutTest,
    ::testing::Values(
        WayOut{"hang_up", [](TestPlatform& tp, Door&) { tp.link.carrier = false; }},
        WayOut{"keyboard_time_out", [](TestPlatform&, Door&) {}},
        WayOut{"time_expired", [](TestPlatform&, Door& door) { door.caller.TimeAdjustment = 59; }},
        WayOut{"sigterm", [](TestPlatform& tp, Door&) { tp.signals.pending.push_back(SIGTERM); }},
        WayOut{"sysop_dump_key",
               [](TestPlatform& tp, Door&) { tp.console.keys.AddItem(ExtendedKey(kScanF8)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressAtCallEndTest, AnAnswerWhoseNextQuestionWasNotYetShownIsNotCounted) {
  // The caller hangs up while the verdict on question 3 is showing: saving
  // question 3 with its points would let the caller answer it again.
  Call("Y\r\r2\rA\rA\rA\r", [](Door&) {});
  EXPECT_EQ(dir.Get("PLAYERS.DAT").substr(30, 24), "1  4  1  1  1  15       ");
  tp.link.terminal_answers = [&](std::string_view bytes) {
    if (bytes.find("CORRECT") != std::string_view::npos) tp.link.carrier = false;
    return std::string();
  };
  Call("Y\r\r2\rA\r", [](Door&) {});
  EXPECT_EQ(dir.Get("PLAYERS.DAT").substr(30, 24), "1  4  1  1  1  15       ");
}

}  // namespace
}  // namespace knowloft::testing
