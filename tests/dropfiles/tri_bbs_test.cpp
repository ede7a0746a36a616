/*
 * Sends a TRIBBS.SYS file through its reader and writer, checking the caller record and then the
 * file. The fixture copies the starting time to TimeLeft in between, because the writer reports
 * the time left. Two tests do these steps by hand, one to control the exact bytes and one to
 * change the caller before writing.
 */
#include "dropfiles/tri_bbs.h"

#include <gtest/gtest.h>

#include "support/drop_file_fixtures.h"
#include "support/drop_file_test.h"

namespace knowloft::testing {
namespace {

class TriBbsTest : public DropFileTest {
 protected:
  std::vector<std::string> ReadAndWriteBack(const std::vector<std::string>& lines) {
    Put("tribbs.sys", "TRIBBS.SYS", lines, true);
    ReadTriBbs(door);
    door.caller.TimeLeft = door.caller.TimeLeftAtStart;
    WriteTriBbs(door);
    return Written();
  }
};

TEST_F(TriBbsTest, ReadsTheCallerAndTheSysop) {
  // Set before the read so that the test shows the name in the file replacing it. That name is
  // split at its first blank, which leaves "Q. Sysop" as the last name.
  door.caller.SysopName = "Configured Sysop";
  ReadAndWriteBack(TriBbsLines());
  const CallerRecord& c = door.caller;
  EXPECT_EQ(c.DropFileType, kTriBbsSys);
  EXPECT_EQ(c.UserName, "JOHN DOE");
  EXPECT_EQ(c.FirstName, "JOHN");
  EXPECT_EQ(c.AnsiMode, kOn);
  EXPECT_EQ(c.TimeLeftAtStart, 60);
  EXPECT_EQ(c.NodeNumber, 3);
  EXPECT_EQ(c.ComPort, 2);
  EXPECT_EQ(c.BaudRate, "14400");
  EXPECT_EQ(c.LockedBaudRate, "38400");
  EXPECT_EQ(c.ErrorCorrected, -1);
  EXPECT_EQ(c.DropBbsName, "Test BBS");
  EXPECT_EQ(c.SysopName, "Sam Q. Sysop");
  EXPECT_EQ(c.SysopFirstName, "Sam");
  EXPECT_EQ(c.SysopLastName, "Q. Sysop");
  EXPECT_EQ(c.LastCallDate, "01-01-80");
}

TEST_F(TriBbsTest, RoundTripGivesTheFileBackAsRead) {
  EXPECT_EQ(ReadAndWriteBack(TriBbsLines()), TriBbsLines());
}

TEST_F(TriBbsTest, SpeedsOfZeroAreAConsoleCallWrittenBackAsZero) {
  std::vector<std::string> lines = TriBbsLines();
  lines[12] = "0";
  lines[13] = "0";
  std::vector<std::string> written = ReadAndWriteBack(lines);
  EXPECT_EQ(door.caller.BaudRate, "LOCAL");
  EXPECT_EQ(door.caller.LockedBaudRate, "LOCAL");
  EXPECT_EQ(written[12], "0");
  EXPECT_EQ(written[13], "0");
  lines[12] = "2400";
  ReadAndWriteBack(lines);
  EXPECT_EQ(door.caller.LockedBaudRate, "2400") << "a port speed of 0 is the connect speed";
}

TEST_F(TriBbsTest, PortZeroWithASpeedIsAConsoleCallWithItsLinesBack) {
  std::vector<std::string> lines = TriBbsLines();
  lines[11] = "0";
  // BaudRate becomes "LOCAL" while the speed lines still return their old numbers, so they cannot
  // be rebuilt from the record alone.
  EXPECT_EQ(ReadAndWriteBack(lines), lines);
  EXPECT_EQ(door.caller.LocalMode, 1);
  EXPECT_EQ(door.caller.BaudRate, "LOCAL");
}

// Synchronet writes a 19th line, the alias; a DOS end-of-file byte ends
// the file before anything after it.
TEST_F(TriBbsTest, LinesAfterTheEighteenAndACtrlZGoBackAsWritten) {
  std::vector<std::string> lines = TriBbsLines();
  // The blank after "JD" must survive too, which is why whole file contents are compared and not
  // trimmed lines.
  lines.push_back("JD ");
  dir.Put("tribbs.sys", JoinLines(lines) + "\x1a" + "junk after the end\r\n");
  door.caller.DropFilePath = "TRIBBS.SYS";
  ReadTriBbs(door);
  door.caller.TimeLeft = door.caller.TimeLeftAtStart;
  WriteTriBbs(door);
  EXPECT_EQ(dir.Get("tribbs.sys"), JoinLines(lines) + "\x1a");
}

TEST_F(TriBbsTest, AnsiAsTheDoorFoundItGoesBack) {
  std::vector<std::string> lines = TriBbsLines();
  // The leading blank does not keep the "N" from being understood. The later "Y" shows that the
  // writer follows AnsiMode and not the line it read.
  lines[5] = " N";
  Put("tribbs.sys", "TRIBBS.SYS", lines);
  ReadTriBbs(door);
  EXPECT_EQ(door.caller.AnsiMode, kOff);
  door.caller.AnsiMode = kOn;  // the caller's terminal answered the ANSI probe
  WriteTriBbs(door);
  EXPECT_EQ(Written()[5], "Y");
}

}  // namespace
}  // namespace knowloft::testing
