/*
 * Checks that the caller is read from USERINFO.DAT over what DOOR.SYS gave, and that the file goes
 * back with nothing changed but the call's own lines. The two write tests read first, because the
 * lines they leave alone come from what that read kept.
 */
#include "dropfiles/user_info.h"

#include <gtest/gtest.h>

#include "support/drop_file_fixtures.h"
#include "support/drop_file_test.h"

namespace knowloft::testing {
namespace {

class UserInfoTest : public DropFileTest {
 protected:
  void PutUserInfo(const std::vector<std::string>& lines, bool lf_ends = true) {
    Put("userinfo.dat", "USERINFO.DAT", lines, lf_ends);
  }
};

TEST_F(UserInfoTest, ReadsTheCallerInPlaceOfWhatDoorSysGave) {
  door.caller.UserName = "FROM DOOR.SYS";
  door.caller.KeptLines[3] = "from DOOR.SYS";
  PutUserInfo(UserInfoLines());
  ReadUserInfo(door);
  const CallerRecord& c = door.caller;
  EXPECT_EQ(c.DropFileType, kUserInfoDat);
  EXPECT_EQ(c.UserName, "JOHN DOE");
  EXPECT_EQ(c.BaudRate, "14400");
  EXPECT_EQ(c.ErrorCorrected, 1);
  EXPECT_EQ(c.LogonTime, "13:45");
  EXPECT_EQ(c.LogonMinute, 13 * 60 + 45);
  EXPECT_EQ(c.TimeLeftAtStart, 60);
  EXPECT_EQ(c.Alias, "JD");
  EXPECT_EQ(c.LastScanDate, "03-10-94");
}

TEST_F(UserInfoTest, WritesAllNineteenLinesWithOnlyTheCallsChanges) {
  PutUserInfo(UserInfoLines());
  ReadUserInfo(door);
  door.caller.TimeLeft = 42;
  door.caller.ErrorCorrected = 0;
  WriteUserInfo(door);
  std::vector<std::string> expected = UserInfoLines();
  expected[4] = "N";
  expected[7] = "42";
  EXPECT_EQ(Written(), expected);
}

TEST_F(UserInfoTest, AShortFileIsWrittenBackWhole) {
  std::vector<std::string> lines = UserInfoLines();
  lines.resize(8);
  PutUserInfo(lines);
  ReadUserInfo(door);
  // The shortened file ends with the time left, so this must equal the 60 it holds or the eight
  // lines would not come back the same.
  door.caller.TimeLeft = 60;
  WriteUserInfo(door);
  std::vector<std::string> written = Written();
  ASSERT_EQ(written.size(), 19u);
  EXPECT_EQ(std::vector<std::string>(written.begin(), written.begin() + 8), lines);
  EXPECT_EQ(written[9], "0") << "a kept number the file lacked";
  EXPECT_EQ(written[8], "");
}

TEST_F(UserInfoTest, DoorSysBesideIsInTheSameDirectory) {
  EXPECT_EQ(DoorSysBesideUserInfo("/BBS/NODE1/USERINFO.DAT"), "/BBS/NODE1/DOOR.SYS");
  EXPECT_EQ(DoorSysBesideUserInfo("USERINFO.DAT"), "DOOR.SYS");
}

}  // namespace
}  // namespace knowloft::testing
