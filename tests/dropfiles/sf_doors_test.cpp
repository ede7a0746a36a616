/*
 * Sends an SFDOORS.DAT file through its reader and writer, checking the caller record in between
 * and the lines afterwards. The fixture copies the starting time to TimeLeft before the write, as
 * nothing else here sets it. Much of what the tests ask for is that a line returns in the BBS's
 * own wording even when the door works with another value. Vector indexes are one less than the
 * line numbers.
 */
#include "dropfiles/sf_doors.h"

#include <gtest/gtest.h>

#include "support/drop_file_fixtures.h"
#include "support/drop_file_test.h"

namespace knowloft::testing {
namespace {

class SfDoorsTest : public DropFileTest {
 protected:
  std::vector<std::string> ReadAndWriteBack(const std::vector<std::string>& lines) {
    Put("sfdoors.dat", "SFDOORS.DAT", lines, true);
    ReadSfDoors(door);
    door.caller.TimeLeft = door.caller.TimeLeftAtStart;
    WriteSfDoors(door);
    return Written();
  }
};

TEST_F(SfDoorsTest, ReadsTheCaller) {
  ReadAndWriteBack(SfDoorsLines());
  const CallerRecord& c = door.caller;
  EXPECT_EQ(c.DropFileType, kSfDoorsDat);
  EXPECT_EQ(c.UserRecordNumber, 17);
  EXPECT_EQ(c.UserName, "JOHN DOE");
  EXPECT_EQ(c.BaudRate, "14400");
  EXPECT_EQ(c.ComPort, 2);
  EXPECT_EQ(c.TimeLeftAtStart, 60);
  EXPECT_EQ(c.AnsiMode, kOn);
  EXPECT_EQ(c.ColorEnabled, kOn);
  EXPECT_EQ(c.SecurityLevel, 110);
  EXPECT_EQ(c.ErrorCorrected, 1);
  EXPECT_EQ(c.NodeNumber, 3);
  EXPECT_EQ(c.City, "SPRINGFIELD");
  EXPECT_EQ(c.LogonTime, "13:45");
  // The time of logon, 13:45, comes from the file, but this minute, 14 * 60 + 30 = 870, comes from
  // the door's clock.
  EXPECT_EQ(c.LogonMinute, 14 * 60 + 30) << "the minute is the door's start";
  EXPECT_EQ(c.LastCallDate, "03-15-94") << "today";
  EXPECT_EQ(c.TimesOn, 1);
}

// Line 16 goes back in the unit it came in, and the unlimited line 25 as
// the BBS wrote it.
TEST_F(SfDoorsTest, RoundTripGivesTheFileBackAsRead) {
  std::vector<std::string> lines = SfDoorsLines();
  lines.push_back("LAST");
  EXPECT_EQ(ReadAndWriteBack(lines), lines);
  lines.pop_back();
  EXPECT_EQ(ReadAndWriteBack(lines), lines) << "an empty line 33 is not written";
}

TEST_F(SfDoorsTest, LogonSecondsGiveHoursAndMinutesWithoutLeadingZeros) {
  for (auto [seconds, time] :
       {std::pair{"37230", "10:20"}, {"36060", "10:1"}, {"59", "0:0"}, {"", "14:30"}}) {
    std::vector<std::string> lines = SfDoorsLines();
    // 37230 seconds are 10 hours and 1230 seconds, so 20 whole minutes; 36060 leaves one minute,
    // shown as "10:1". An empty line takes the clock's 14:30. The seconds must return as read,
    // since "10:20" alone would give 37200.
    lines[14] = seconds;
    EXPECT_EQ(ReadAndWriteBack(lines)[14], seconds);
    EXPECT_EQ(door.caller.LogonTime, time) << seconds;
  }
}

TEST_F(SfDoorsTest, SpeedZeroIsAConsoleCall) {
  std::vector<std::string> lines = SfDoorsLines();
  lines[4] = "0";
  EXPECT_EQ(ReadAndWriteBack(lines)[4], "0");
  EXPECT_EQ(door.caller.BaudRate, "LOCAL");
}

// No line to open on port 0 (or past 15): a call at the console, as COM0
// is in the other kinds, and never /dev/ttyS-1.
TEST_F(SfDoorsTest, APortOutsideOneToFifteenWithASpeedIsAConsoleCallWithItsLinesBack) {
  for (const char* port : {"0", "16", ""}) {
    std::vector<std::string> lines = SfDoorsLines();
    lines[5] = port;
    // Without this, LocalMode from the port before could pass for the answer to this one.
    door.caller = {};
    std::vector<std::string> written = ReadAndWriteBack(lines);
    EXPECT_EQ(door.caller.LocalMode, 1) << port;
    EXPECT_EQ(door.caller.BaudRate, "LOCAL") << port;
    // For an empty port line just the console call is checked, not the text written.
    if (*port) {
      EXPECT_EQ(written, lines) << "speed and port go back as the BBS wrote them";
    }
  }
}

TEST_F(SfDoorsTest, FlagsInAnyCaseAndWrittenBackAsTheDoorHasThem) {
  std::vector<std::string> lines = SfDoorsLines();
  lines[9] = "true";
  lines[20] = "false";
  std::vector<std::string> written = ReadAndWriteBack(lines);
  EXPECT_EQ(door.caller.AnsiMode, kOn);
  EXPECT_EQ(door.caller.ErrorCorrected, 0);
  EXPECT_EQ(written[9], "true");
  EXPECT_EQ(written[20], "FALSE");
}

}  // namespace
}  // namespace knowloft::testing
