#include "door/check_time.h"

#include <gtest/gtest.h>

#include <string>

#include "door/exit.h"
#include "door/get_input.h"
#include "door/prompts.h"
#include "dropfiles/door_sys.h"
#include "platform/failure.h"
#include "serial/com.h"
#include "support/door_fixture.h"
#include "support/door_sys_fixture.h"

namespace knowloft {
namespace {

using testing::CallerTerminal;
using testing::DoorTest;

constexpr int32_t kTwoThirty = 14 * 3600 + 30 * 60;  // the test clock's start

// A remote DOOR.SYS caller at 14:30 with an hour left, the port open and
// carrier loss watched, as start-up leaves the call.
class CheckTimeTest : public DoorTest {
 protected:
  // The drop file is read first and the start times are set after it, so the test's values win
  // over those in the file. The time figures are recomputed last because they depend on them.
  CheckTimeTest() {
    dir.Put("DOOR.SYS", testing::JoinLinesLf(testing::DoorSysLines()));
    door.caller.DropFilePath = "DOOR.SYS";
    ReadDoorSys(door);
    door.caller.DoorStartMinute = MinuteOfDay(tp.clock);
    door.caller.LogonMinute = door.caller.DoorStartMinute;
    door.caller.TimeLeftAtStart = 60;
    RecomputeTimeFigures(door);
    Connect();
  }
  // The carrier-loss event is armed once the port is open.
  void Connect() {
    ConnectCaller();
    ArmCarrierLossEvent(door);
  }
  bool CallerWasSent(const std::string& text) const {
    return tp.link.sent.find(text) != std::string::npos;
  }
  // Searches row by row, so a text broken over two rows is not found.
  bool LocalScreenShows(const std::string& text) const {
    for (int row = 1; row <= LocalScreen::kRows; ++row)
      if (tp.screen.RowText(row).find(text) != std::string::npos) return true;
    return false;
  }
  // The caller's row holding `text`, or 0.
  static int RowWith(const CallerTerminal& caller, const std::string& text) {
    for (int row = 1; row <= 25; ++row)
      if (caller.Row(row).find(text) != std::string::npos) return row;
    return 0;
  }
  // Works within one day only, as the date is not counted.
  int64_t MillisSinceStart() {
    ClockReading now = tp.clock.Now();
    return ((now.hour * 3600 + now.minute * 60 + now.second) - kTwoThirty) * 1000LL +
           now.millisecond;
  }
};

TEST_F(CheckTimeTest, AKeyAfterExactlyFiveIdleMinutesIsStillTaken) {
  // The key arrives at 300,000 ms, exactly on the limit: only a longer silence ends the call.
  tp.link.incoming.Add("\r", 300 * 1000);
  PressEnter(door);
  EXPECT_EQ(MillisSinceStart(), 300 * 1000);
  EXPECT_FALSE(CallerWasSent("Keyboard timeout"));
}

TEST_F(CheckTimeTest, FiveMinutesAndOneSecondWithoutAKeyEndTheCall) {
  // No key is queued, so the wait runs until the check throws one second past the limit.
  EXPECT_THROW(PressEnter(door), ProgramEnd);
  CallerTerminal& caller = CallerScreen();
  int row = RowWith(caller, "Keyboard timeout after 5.0 minutes . . .");
  ASSERT_NE(row, 0);
  int col = static_cast<int>(caller.Row(row).find("Keyboard")) + 1;
  EXPECT_GT(col, 15);  // centred
  EXPECT_EQ(caller.Foreground(row, col), 12);
  EXPECT_NE(tp.link.sent.find('\a'), std::string::npos);
  // Three seconds for the caller to read it, then the thank-you exit.
  EXPECT_GE(MillisSinceStart(), (301 + 3) * 1000 - 100);
  EXPECT_NE(RowWith(caller, "Thank you for using"), 0);
}

// The menu and the question screen ask again each time their 120 seconds
// run out: the time-out still counts from the caller's last key, whatever
// key it was and whether the prompt took it.
TEST_F(CheckTimeTest, APromptAskedAgainDoesNotRestartTheTimeOut) {
  struct Case {
    const char* what;
    const char* key;  // typed 200 s into the call; empty: none
    int ends_after_s;
  } cases[] = {
      {"no key at all", "", 301},
      {"an entry the prompt refuses", "9\r", 200 + 301},
      {"ENTER alone", "\r", 200 + 301},
      {"a byte the field never takes", "\x01", 200 + 301},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tp.clock.Set({1994, 3, 15, 14, 30, 0, 0});
    door.state.LastKeyTime = SecondsOfDay(tp.clock);
    tp.link.sent.clear();
    Connect();
    if (*c.key) tp.link.incoming.Add(c.key, 200 * 1000);
    auto ask_again_and_again = [&] {
      for (;;) GetInput(door, {.timeLimit = 120, .autoFinish = 1, .echo = 1});
    };
    EXPECT_THROW(ask_again_and_again(), ProgramEnd);
    EXPECT_TRUE(CallerWasSent("Keyboard timeout after 5.0 minutes"));
    // The message stays three seconds before the exit.
    EXPECT_NEAR(MillisSinceStart(), (c.ends_after_s + 3) * 1000, 1000);
  }
}

TEST_F(CheckTimeTest, TimeoutMessageGivesTheMinutesAsADecimalFraction) {
  // The fraction is of a minute: 305 / 60 is cut to 5.08 and 345 / 60 is 5.75. A setting below 60
  // is replaced by 300, so 59 reports 5.0.
  struct Case {
    int16_t timeout;
    const char* minutes;
  } cases[] = {{300, " 5.0 "}, {305, " 5.08 "}, {330, " 5.5 "}, {345, " 5.75 "}, {59, " 5.0 "}};
  for (const Case& c : cases) {
    tp.link.sent.clear();
    Connect();  // the exit gave the port back
    door.state.KeyboardTimeout = c.timeout;
    int16_t effective = c.timeout < 60 ? 300 : c.timeout;
    // One second over the limit, the shortest silence that ends the call.
    int32_t last_key = kTwoThirty - effective - 1;
    EXPECT_THROW(CheckTime(door, last_key), ProgramEnd);
    EXPECT_TRUE(CallerWasSent(std::string("Keyboard timeout after") + c.minutes + "minutes . . ."))
        << c.timeout;
  }
}

TEST_F(CheckTimeTest, IdleTimeCountsAcrossMidnight) {
  // From 23:59:50 to 00:04:51 is 301 seconds. A plain subtraction would be negative and never time
  // out.
  tp.clock.Set({1994, 3, 16, 0, 4, 51, 0});
  int32_t just_before_midnight = 23 * 3600 + 59 * 60 + 50;
  int32_t last_key = just_before_midnight;
  EXPECT_THROW(CheckTime(door, last_key), ProgramEnd);
  EXPECT_TRUE(CallerWasSent("Keyboard timeout after 5.0 minutes"));
}

TEST_F(CheckTimeTest, UnsetLastKeyTimeStartsTheCount) {
  // Zero means no key time yet, so the check stores the present time instead of seeing hours of
  // silence. The timeout is filled in with its default on the way.
  int32_t last_key = 0;
  CheckTime(door, last_key);
  EXPECT_EQ(last_key, kTwoThirty);
  EXPECT_EQ(door.state.KeyboardTimeout, 300);
}

// The refresh at 14:31:00 counts the first minute in the door.
TEST_F(CheckTimeTest, TimeLeftOfOneAtARefreshEndsTheCallTwoStillPlays) {
  for (int16_t left_at_start : {3, 2}) {
    SCOPED_TRACE(left_at_start);
    tp.clock.Set({1994, 3, 15, 14, 30, 45, 0});
    door.state.LastKeyTime = SecondsOfDay(tp.clock);  // the clock was set back
    tp.link.sent.clear();
    door.caller.TimeLeftAtStart = left_at_start;
    RecomputeTimeFigures(door);
    tp.link.incoming.Add("\r", 25 * 1000);
    if (left_at_start == 3) {
      PressEnter(door);
      EXPECT_EQ(door.caller.TimeLeft, 2);
      EXPECT_FALSE(CallerWasSent("expired"));
    } else {
      EXPECT_THROW(PressEnter(door), ProgramEnd);
      EXPECT_EQ(door.caller.TimeLeft, 1);
      EXPECT_TRUE(CallerWasSent("Sorry, but your time has expired!"));
    }
  }
}

// No reset has happened by 49 seconds. One group falls before 60, nothing more is added by 100,
// and a second group comes before 120. The counts are ranges because a window may be checked more
// than once.
TEST_F(CheckTimeTest, IdlePortIsResetInTheTwoWindowsWithoutLettingItGo) {
  struct Case {
    int idle_seconds;
    int min_resets, max_resets;
  } cases[] = {{49, 0, 0}, {60, 2, 4}, {100, 2, 4}, {120, 4, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idle_seconds);
    // Cleared in each pass, so the counts belong to one wait.
    tp.link.opens = tp.link.closes = tp.link.resets = 0;
    tp.link.incoming.Add("\r", c.idle_seconds * 1000);
    PressEnter(door);
    EXPECT_GE(tp.link.resets, c.min_resets);
    EXPECT_LE(tp.link.resets, c.max_resets);
    // Closing would give the caller's terminal its cooked modes back.
    EXPECT_EQ(tp.link.closes, 0);
    EXPECT_EQ(tp.link.opens, 0);
    EXPECT_TRUE(door.link.CarrierEventEnabled);
    // An assertion that stops the test, since the event is called further down and an empty one
    // could not be.
    ASSERT_TRUE(door.link.CarrierLossEvent);
    EXPECT_EQ(door.caller.LocalMode, 0);
  }
  // The re-armed event is the carrier-loss exit.
  EXPECT_THROW(door.link.CarrierLossEvent(), ProgramEnd);
  EXPECT_TRUE(door.link.InCarrierLoss);
}

TEST_F(CheckTimeTest, ALocalCallHasNoPortToReset) {
  MakeLocal();
  tp.link.opens = tp.link.closes = 0;
  // The key comes from the console, after a wait long enough to reach the first reset window of a
  // remote call.
  tp.console.keys.Add("\r", 60 * 1000);
  PressEnter(door);
  EXPECT_EQ(tp.link.resets, 0);
  EXPECT_EQ(tp.link.closes, 0);
  EXPECT_EQ(tp.link.opens, 0);
}

TEST_F(CheckTimeTest, ACallerWhoHungUpDuringTheResetIsACarrierLoss) {
  // Fifty seconds idle falls in the first reset window and is far from the keyboard timeout, so
  // carrier loss is what ends the call.
  int32_t last_key = kTwoThirty - 50;
  tp.link.carrier = false;  // gone during the reset
  EXPECT_THROW(CheckTime(door, last_key), ProgramEnd);
  EXPECT_EQ(tp.link.resets, 1);  // reset before the loss is seen
  EXPECT_TRUE(LocalScreenShows("Carrier lost ..."));
  EXPECT_FALSE(CallerWasSent("Thank you"));
}

}  // namespace
}  // namespace knowloft
