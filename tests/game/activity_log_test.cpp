/*
 * Checks that control bytes in a caller's name, ESC and the 8-bit CSI among them, each become one
 * blank in the log LogStart writes, while the printable rest of a sequence stays.
 */
#include "game/activity_log.h"

#include <gtest/gtest.h>

#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::DoorTest;

class ActivityLogTest : public DoorTest {};

TEST_F(ActivityLogTest, ANamesEscapeSequencesNeverReachTheSysopsLog) {
  door.caller.UserName =
      "Evil\x1b[2J\x9b"
      "31m\x07Name";
  LogStart(door);
  std::string log = dir.Get("KNOWLF.LOG");
  EXPECT_NE(log.find("Evil [2J 31m Name"), std::string::npos) << log;
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
  EXPECT_EQ(log.find('\x9b'), std::string::npos);
  EXPECT_EQ(log.find('\x07'), std::string::npos);
}

}  // namespace
}  // namespace knowloft
