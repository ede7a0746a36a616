/*
 * Checks that a notice for the console goes to the last text row and the system log, that nothing
 * is sent to the caller, and that the wait depends on the local display being on.
 */
#include "game/local_notice.h"

#include <gtest/gtest.h>

#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::DoorTest;

class LocalNoticeTest : public DoorTest {};

TEST_F(LocalNoticeTest, StaysOnTheLastTextRowForAFewSecondsAndIsLogged) {
  door.caller.LocalDisplay = kOn;
  door.caller.NodeNumber = 3;
  int32_t before = SecondsOfDay(tp.clock);
  LocalNotice(door, "Could not copy X to Y: Path not found");
  EXPECT_EQ(tp.screen.RowText(23).substr(0, 37), "Could not copy X to Y: Path not found");
  // The wait shows as seconds passed on the simulated clock, which the second test expects to
  // stand still.
  EXPECT_GE(SecondsOfDay(tp.clock) - before, 2);  // held on screen meanwhile
  ASSERT_EQ(tp.log.entries.size(), 1u);
  EXPECT_EQ(tp.log.entries[0].message, "node 3: Could not copy X to Y: Path not found");
  EXPECT_EQ(tp.link.sent, "");
}

TEST_F(LocalNoticeTest, WithTheLocalDisplayOffItIsLoggedWithoutAWait) {
  door.caller.LocalDisplay = kOff;
  int32_t before = SecondsOfDay(tp.clock);
  LocalNotice(door, "Could not delete PLAYERS.DAT");
  EXPECT_EQ(SecondsOfDay(tp.clock), before);
  ASSERT_EQ(tp.log.entries.size(), 1u);
}

}  // namespace
}  // namespace knowloft
