/*
 * Checks how the single line of GTUSER.BBS is split into the caller record. There is no write-back
 * here: each test stores a line, reads it and looks at the record. The time left depends on the
 * clock as well as the line, so the expected minutes are worked out from the test platform's start
 * time, 14:30 unless a test sets another.
 */
#include "dropfiles/gt_user.h"

#include <gtest/gtest.h>

#include "support/drop_file_fixtures.h"
#include "support/drop_file_test.h"

namespace knowloft::testing {
namespace {

class GtUserTest : public DropFileTest {
 protected:
  // The door is passed in so that a test can use one with its own clock or a fresh record; the
  // file still goes to the fixture's directory.
  void ReadLine(const std::string& line, Door& d) {
    dir.Put("gtuser.bbs", line + "\n");
    d.caller.DropFilePath = "GTUSER.BBS";
    ReadGtUser(d);
  }
};

TEST_F(GtUserTest, ReadsTheCallerFromTheFieldsOfTheLine) {
  ReadLine(kGtUserLine, door);
  const CallerRecord& c = door.caller;
  EXPECT_EQ(c.DropFileType, kGtUserBbs);
  EXPECT_EQ(c.SecurityLevel, 52);
  EXPECT_EQ(c.FirstName, "JOHN");
  EXPECT_EQ(c.LastName, "DOE");
  EXPECT_EQ(c.UserName, "JOHN DOE");
  EXPECT_EQ(c.LockedBaudRate, "2400");
  EXPECT_EQ(c.BaudRate, "14400");
  EXPECT_EQ(c.ColorEnabled, kOn);
  EXPECT_EQ(c.LastCallDate, "03-14-94");
  EXPECT_EQ(c.LogonTime, "13:45");
  EXPECT_EQ(c.LogonMinute, 13 * 60 + 45);
  EXPECT_EQ(c.TimeLeftAtStart, 60 - 45) << "the 45 minutes since logon are gone";
  EXPECT_EQ(c.LocalDisplay, kOn);
  EXPECT_EQ(c.TimesOn, 0);
}

// In the first case the 30 after the 60 is the lower limit, and 45 minutes have passed since
// 13:45, which leaves -15: the result is not held at 0. With 90 as the limit the 60 counts,
// leaving 15. Semicolons in a last name become blanks, and two blanks in a row mark an empty
// field.
TEST_F(GtUserTest, FieldsChangeTheCallAsTheyDo) {
  struct Case {
    const char* line;
    const char* user_name;
    const char* baud_rate;
    int16_t time_left;
    int16_t colour;
  };
  for (auto [line, user_name, baud_rate, time_left, colour] :
       {Case{"A17 JOHN DOE x 2400,14400 ANSI 03-14-94 60 30 13:45", "JOHN DOE", "14400", 30 - 45,
             kOn},
        Case{"A17 JOHN VAN;DER;BERG x 9600 TTY 03-14-94 60 90 13:45", "JOHN VAN DER BERG", "9600",
             15, kOff},
        Case{"A17 JOHN DOE x LOCAL ANSI 03-14-94 60 90 13:45", "JOHN DOE", "LOCAL", 15, kOn},
        Case{"A17 ZAPHOD  x 2400 ANSI 03-14-94 60 90 14:30", "ZAPHOD", "2400", 60, kOn},
        // Too few fields: the missing ones are empty, and no limit applies.
        Case{"A17 JOHN DOE x 2400 ANSI 03-14-94 60 14:30", "JOHN DOE", "2400", 60, kOn},
        Case{"A17 JOHN 14:30", "JOHN", "", 0, kOff}}) {
    // A new platform and door for each line keep one case's fields from showing up in the next.
    TestPlatform platform;
    Door d(platform.platform);
    ReadLine(line, d);
    EXPECT_EQ(d.caller.UserName, user_name) << line;
    EXPECT_EQ(d.caller.BaudRate, baud_rate) << line;
    EXPECT_EQ(d.caller.TimeLeftAtStart, time_left) << line;
    EXPECT_EQ(d.caller.ColorEnabled, colour) << line;
  }
}

// From 23:50 to 00:10 is 20 minutes. A plain subtraction of minutes of the day would give 10 -
// 1430 = -1420 and add time instead of taking it.
TEST_F(GtUserTest, TheTimeSinceLogonIsCountedAcrossMidnight) {
  TestPlatform platform({1994, 3, 16, 0, 10, 0, 0});
  Door d(platform.platform);
  ReadLine("A17 JOHN DOE x 2400 ANSI 03-14-94 60 90 23:50", d);
  EXPECT_EQ(d.caller.TimeLeftAtStart, 60 - 20);
}

// The cases are the ends of three runs in which the level falls by one per character: 0 to 9 gives
// 62 to 53, A to Z gives 52 to 27, a to z gives 26 to 1. Other characters give 63.
TEST(GtUserSecurityTest, FirstCharacterGivesTheLevel) {
  for (auto [first, level] : {std::pair{'0', 62},
                              {'9', 53},
                              {'A', 52},
                              {'Z', 27},
                              {'a', 26},
                              {'z', 1},
                              {'#', 63},
                              {' ', 63}}) {
    EXPECT_EQ(GtUserSecurityLevel(first), level) << first;
  }
}

}  // namespace
}  // namespace knowloft::testing
