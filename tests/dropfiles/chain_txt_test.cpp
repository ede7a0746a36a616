/*
 * Reads CHAIN.TXT samples into the door's caller record and checks the fields, the limits and the
 * refusals. Read puts the lines in place and calls ReadChainTxt on the fixture's door; nothing is
 * written back. The tests change a copy of ChainLines() by index, one less than the line number,
 * before they call it.
 */
#include "dropfiles/chain_txt.h"

#include <gtest/gtest.h>

#include "support/drop_file_fixtures.h"
#include "support/drop_file_test.h"

namespace knowloft::testing {
namespace {

class ChainTxtTest : public DropFileTest {
 protected:
  void Read(const std::vector<std::string>& lines) {
    Put("chain.txt", "CHAIN.TXT", lines);
    ReadChainTxt(door);
  }
};

TEST_F(ChainTxtTest, ReadsTheCallerAsWwivWritesTheFile) {
  Read(ChainLines());
  const CallerRecord& c = door.caller;
  EXPECT_EQ(c.DropFileType, kChainTxt);
  EXPECT_EQ(c.UserRecordNumber, 27);
  EXPECT_EQ(c.UserName, "ZAPHOD");
  EXPECT_EQ(c.Alias, "ZAPHOD");
  EXPECT_EQ(c.FirstName, "John");
  EXPECT_EQ(c.LastName, "Doe");
  EXPECT_EQ(c.SecurityLevel, 110);
  EXPECT_EQ(c.AnsiMode, kOn);
  EXPECT_EQ(c.ColorEnabled, kOn);
  EXPECT_EQ(c.TimeLeftAtStart, 45) << "2725.50 seconds: 45 whole minutes";
  EXPECT_EQ(c.BaudRate, "38400");
  EXPECT_EQ(c.ComPort, 2);
  EXPECT_EQ(c.LocalMode, 0);
  EXPECT_EQ(c.DropBbsName, "Heart of Gold BBS");
  EXPECT_EQ(c.DropSysopFirstName, "Ford");
  EXPECT_EQ(c.DropSysopLastName, "Prefect");
  EXPECT_EQ(c.NodeNumber, 1) << "31 lines name no node";
  EXPECT_EQ(c.LocalDisplay, kOn);
  EXPECT_EQ(c.LogonTime, "14:30");
}

TEST_F(ChainTxtTest, LinesThatChangeTheCall) {
  struct Case {
    const char* why;
    int line;  // 1-based; 32 appends the node line
    const char* text;
    // A pointer to a string member lets one loop check a different field for each case; a numeric
    // field would not fit this type.
    std::string CallerRecord::*field;
    const char* expected;
  };
  const Case cases[] = {
      {"no handle: the real name", 2, "", &CallerRecord::UserName, "John Doe"},
      {"at the keyboard", 21, "KB", &CallerRecord::BaudRate, "LOCAL"},
      {"port 0 at a remote speed is port 1's line", 22, "0", &CallerRecord::ComPortName, "COM1:"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one case's change out of the next. The door is not reset
    // between cases.
    std::vector<std::string> lines = ChainLines();
    lines[c.line - 1] = c.text;
    Read(lines);
    EXPECT_EQ(door.caller.*c.field, c.expected) << c.why;
  }
}

TEST_F(ChainTxtTest, NumbersBeyondTheirFieldsAndTheNodeLine) {
  std::vector<std::string> lines = ChainLines();
  lines[13] = "0";           // no ANSI
  // 4294967295 seconds are 71582788 whole minutes, far more than a signed 16-bit number holds, so
  // the time left stops at 32767.
  lines[15] = "4294967295";  // "unlimited" seconds
  lines[20] = "KB";          // a call at the keyboard opens no port
  lines.push_back("4");      // the node of a board of several nodes
  Read(lines);
  const CallerRecord& c = door.caller;
  EXPECT_EQ(c.AnsiMode, kOff);
  EXPECT_EQ(c.TimeLeftAtStart, 32767);
  EXPECT_EQ(c.ComPort, 0);
  EXPECT_EQ(c.LocalMode, 1);
  EXPECT_EQ(c.NodeNumber, 4);
}

TEST_F(ChainTxtTest, AFileWithoutTheTimeLeftIsRefused) {
  std::vector<std::string> lines = ChainLines();
  lines.resize(15);
  EXPECT_THROW(Read(lines), StartRefusal);
  lines = ChainLines();
  lines[1] = lines[2] = "";
  EXPECT_THROW(Read(lines), StartRefusal) << "no name at all";
}

}  // namespace
}  // namespace knowloft::testing
