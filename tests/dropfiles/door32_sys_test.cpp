/*
 * Reads DOOR32.SYS samples and checks the caller record, including the values given to fields the
 * file has no line for. Read puts the lines in place and runs ReadDoor32Sys on the fixture's door.
 * Door32Endpoint, which turns the comm type and handle into the caller's endpoint, is also called
 * directly with pairs that the sample does not have.
 */
#include "dropfiles/door32_sys.h"

#include <gtest/gtest.h>

#include "support/drop_file_fixtures.h"
#include "support/drop_file_test.h"

namespace knowloft::testing {
namespace {

class Door32SysTest : public DropFileTest {
 protected:
  void Read(const std::vector<std::string>& lines) {
    Put("door32.sys", "DOOR32.SYS", lines, true);
    ReadDoor32Sys(door);
  }
};

TEST_F(Door32SysTest, ReadsTheCallerByTheNameTheBbsKnows) {
  Read(Door32Lines());
  const CallerRecord& c = door.caller;
  EXPECT_EQ(c.DropFileType, kDoor32Sys);
  EXPECT_EQ(c.CallerEndpoint, "fd:5");
  EXPECT_EQ(c.ComPort, 1);
  EXPECT_EQ(c.BaudRate, "115200");
  EXPECT_EQ(c.LockedBaudRate, "115200");
  EXPECT_EQ(c.DropBbsName, "Mystic BBS 1.12 A47");
  EXPECT_EQ(c.UserRecordNumber, 17);
  EXPECT_EQ(c.UserName, "ZAPHOD");
  EXPECT_EQ(c.Alias, "ZAPHOD");
  EXPECT_EQ(c.FirstName, "John");
  EXPECT_EQ(c.LastName, "Doe");
  EXPECT_EQ(c.SecurityLevel, 110);
  EXPECT_EQ(c.TimeLeftAtStart, 60);
  EXPECT_EQ(c.ColorEnabled, kOn);
  EXPECT_EQ(c.AnsiMode, kOn);
  EXPECT_EQ(c.NodeNumber, 3);
  // What the file does not give, as a call at the console has it.
  EXPECT_EQ(c.TimesOn, 1);
  EXPECT_EQ(c.LocalDisplay, kOn);
  EXPECT_EQ(c.LogonTime, "14:30");
  EXPECT_EQ(c.LastCallDate, "03-15-94");
}

TEST_F(Door32SysTest, WithoutAHandleTheCallerIsTheRealName) {
  std::vector<std::string> lines = Door32Lines();
  lines[6] = "";
  lines[9] = "0";
  lines[8] = "4294967295";
  Read(lines);
  EXPECT_EQ(door.caller.UserName, "John Doe");
  EXPECT_EQ(door.caller.Alias, "");
  EXPECT_EQ(door.caller.ColorEnabled, kOff);
  EXPECT_EQ(door.caller.TimeLeftAtStart, 32767);
}

TEST_F(Door32SysTest, CommTypeAndHandleNameTheEndpoint) {
  struct Case {
    int32_t comm_type, handle;
    const char* endpoint;
  };
  // Handle -1 means stdio for types 0, 1 and 2, and type 0 does not look at the handle. Otherwise
  // type 1 gives a device path and type 2 a descriptor, 0 included. Another negative handle or an
  // unknown type gives an empty string, which is no endpoint.
  for (auto [type, handle, endpoint] :
       {Case{0, -1, "stdio"}, Case{0, 0, "stdio"}, Case{2, -1, "stdio"}, Case{1, -1, "stdio"},
        Case{2, 5, "fd:5"}, Case{2, 0, "fd:0"}, Case{1, 4, "/dev/fd/4"}, Case{2, -7, ""},
        Case{3, 5, ""}}) {
    EXPECT_EQ(Door32Endpoint(type, handle), endpoint) << type << " " << handle;
  }
}

TEST_F(Door32SysTest, AFileEndingAfterTheTimeLeftGivesNodeOneAndNoEmulation) {
  Read({"2", "5", "38400", "Test BBS", "7", "JOHN DOE", "", "100", "60"});
  EXPECT_EQ(door.caller.NodeNumber, 1);
  EXPECT_EQ(door.caller.UserName, "JOHN DOE");
  EXPECT_EQ(door.caller.AnsiMode, kOff);
  EXPECT_EQ(door.caller.CallerEndpoint, "fd:5");
}

}  // namespace
}  // namespace knowloft::testing
