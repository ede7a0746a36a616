/*
 * Checks that control characters in a caller's name, including those from 0x80 up, reach the log
 * as blanks, one for one.
 */
#include "game/activity_log.h"

#include <gtest/gtest.h>

#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::DoorTest;

class ActivityLogTest : public DoorTest {};

TEST_F(ActivityLogTest, ANamesControlsNeverReachTheSysopsLog) {
  // The literal is split after \x9b because the digits 31 would otherwise join the escape.
  door.caller.UserName =
      "Evil\x1b[2J\x9b"
      "31m\x07Name\x90P\x9c\x8d\x84\x85";
  LogStart(door);
  std::string log = dir.Get("KNOWLF.LOG");
  EXPECT_NE(log.find("Evil [2J 31m Name P    "), std::string::npos) << log;
  for (char control : {'\x1b', '\x9b', '\x07', '\x90', '\x9c', '\x8d', '\x84', '\x85'})
    EXPECT_EQ(log.find(control), std::string::npos) << int{static_cast<uint8_t>(control)};
}

}  // namespace
}  // namespace knowloft
