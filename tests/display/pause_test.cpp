/*
 * Measures a pause on the test clock in whole seconds, so 9.89 seconds of waiting reads as 9 and a
 * zero pause leaves the time unchanged.
 */
#include "display/pause.h"

#include <gtest/gtest.h>

#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::DoorTest;

class PauseTest : public DoorTest {
 protected:
  PauseTest() { ConnectCaller(); }
};

TEST_F(PauseTest, DelaySecondsWaitsEighteenTicksAUnit) {
  int32_t before = SecondsOfDay(tp.clock);
  DelaySeconds(door, 0);
  EXPECT_EQ(SecondsOfDay(tp.clock), before);
  DelaySeconds(door, 10);
  EXPECT_EQ(SecondsOfDay(tp.clock) - before, 9);  // 180 ticks at 18.2 a second: 9.89 s
}

}  // namespace
}  // namespace knowloft
