#include "dropfiles/dor_info.h"

#include <gtest/gtest.h>

#include "support/drop_file_fixtures.h"
#include "support/drop_file_test.h"

namespace knowloft::testing {
namespace {

class DorInfoTest : public DropFileTest {
 protected:
  std::vector<std::string> ReadAndWriteBack(const std::vector<std::string>& lines,
                                            bool lf_ends = true) {
    // The node is read from the path's end, past any directory.
    Put("dorinfo3.def", dir.path() + "/DORINFO3.DEF", lines, lf_ends);
    ReadDorInfo(door);
    door.caller.LocalMode = door.caller.BaudRate == "LOCAL" ? 1 : 0;  // as start-up settles it
    // The writer takes the time line from TimeLeft while the reader fills TimeLeftAtStart, so
    // without this copy 60 would not come back.
    door.caller.TimeLeft = door.caller.TimeLeftAtStart;
    WriteDorInfo(door);
    return Written();
  }
};

TEST_F(DorInfoTest, ReadsTheCallerAndTheNodeFromTheName) {
  ReadAndWriteBack(DorInfoLines());
  const CallerRecord& c = door.caller;
  EXPECT_EQ(c.DropFileType, kDorInfoDef);
  EXPECT_EQ(c.DropBbsName, "Test BBS");
  EXPECT_EQ(c.ComPort, 2);
  EXPECT_EQ(c.BaudRate, "38400");
  EXPECT_EQ(c.LockedBaudRate, "38400");
  EXPECT_EQ(c.UserName, "JOHN DOE");
  EXPECT_EQ(c.FirstName, "JOHN");
  EXPECT_EQ(c.LastName, "DOE");
  EXPECT_EQ(c.ColorEnabled, kOn);
  EXPECT_EQ(c.SecurityLevel, 110);
  EXPECT_EQ(c.TimeLeftAtStart, 60);
  EXPECT_EQ(c.NodeNumber, 3);
  EXPECT_EQ(c.LocalDisplay, kOn);
  EXPECT_EQ(c.TimesOn, 1);
  EXPECT_EQ(c.LastCallDate, "01-01-80");
  EXPECT_EQ(c.LogonTime, "14:30");
}

TEST_F(DorInfoTest, WritesTheFileBackWithTheNumbersSignBlank) {
  std::vector<std::string> expected = DorInfoLines();
  // A number that is not negative has a blank where the minus would stand: 110 becomes " 110", but
  // -1 stays "-1".
  expected[10] = " 110";
  expected[11] = " 60";
  EXPECT_EQ(ReadAndWriteBack(DorInfoLines()), expected);
  door.caller.TimeLeft = -1;  // no time is written as a plain minus
  WriteDorInfo(door);
  EXPECT_EQ(Written()[11], "-1");
}

TEST_F(DorInfoTest, OneWordAliasIsThePlayerWithoutATrailingBlank) {
  std::vector<std::string> lines = DorInfoLines();
  // Joining the two name lines with a blank regardless would give "ZAPHOD " here.
  lines[6] = "ZAPHOD";
  lines[7] = "";
  std::vector<std::string> written = ReadAndWriteBack(lines);
  EXPECT_EQ(door.caller.UserName, "ZAPHOD");
  EXPECT_EQ(written[7], "");
}

TEST_F(DorInfoTest, TwelveLinesComeBackAsTwelve) {
  std::vector<std::string> lines = DorInfoLines();
  lines.resize(12);
  std::vector<std::string> expected = lines;
  expected[10] = " 110";
  expected[11] = " 60";
  EXPECT_EQ(ReadAndWriteBack(lines, false), expected);
  lines.push_back("");
  EXPECT_EQ(ReadAndWriteBack(lines).size(), 13u) << "an empty line 13 the BBS wrote goes back";
}

TEST_F(DorInfoTest, PortZeroIsAConsoleCallWrittenBackAsComZero) {
  for (const char* port : {"COM0", "COM0:", "LOCAL"}) {
    std::vector<std::string> lines = DorInfoLines();
    lines[3] = port;
    // Clears what the former port left, so that the console call is decided anew from this port
    // line.
    door.caller = {};
    std::vector<std::string> written = ReadAndWriteBack(lines);
    EXPECT_EQ(door.caller.BaudRate, "LOCAL") << port;
    EXPECT_EQ(door.caller.ComPort, 0) << port;
    EXPECT_EQ(written[3], "COM0") << port;
    EXPECT_EQ(written[4], "38400 BAUD,N,8,1") << "the speed line is kept as read";
  }
}

TEST_F(DorInfoTest, GraphicsZeroMeansNoColour) {
  // Both "1" and "2" turn colour on, yet the line must return unchanged: a 2 is not reduced to 1.
  for (auto [line, colour] : {std::pair{"0", kOff}, {"1", kOn}, {"2", kOn}}) {
    std::vector<std::string> lines = DorInfoLines();
    lines[9] = line;
    EXPECT_EQ(ReadAndWriteBack(lines)[9], line);
    EXPECT_EQ(door.caller.ColorEnabled, colour) << line;
  }
}

TEST(DorInfoNodeTest, NodeIsTheDigitOrTheLetterInTheName) {
  // Digits 1 to 9 stand for themselves and 0 for 10; letters count on from A = 10, so B is 11 and
  // Z is 10 + 25 = 35. A name without either is node 1, whatever number its directory has.
  for (auto [path, node] : {std::pair{"DORINFO1.DEF", 1},
                            {"/BBS/NODE7/DORINFO3.DEF", 3},
                            {"DORINFO.DEF", 1},
                            {"/BBS/DORINFO.DEF", 1},
                            {"/bbs/node12/dorinfo.def", 1},
                            {"DORINFO0.DEF", 10},
                            {"DORINFOA.DEF", 10},
                            {"/sbbs/node11/dorinfob.def", 11},
                            {"DORINFOZ.DEF", 35}}) {
    EXPECT_EQ(NodeNumberOfDorInfo(path), node) << path;
  }
}

}  // namespace
}  // namespace knowloft::testing
