/*
 * Puts CALLINFO.BBS lines in place, lets the door read them, and checks the caller record and the
 * lines written back. The tests start from a full sample and change it by index, index n being
 * line n + 1. ReadCallInfo fills the door shared through the fixture and WriteCallInfo writes from
 * it, so a test can look at both door.caller and the returned lines.
 */
#include "dropfiles/call_info.h"

#include <gtest/gtest.h>

#include "support/drop_file_fixtures.h"
#include "support/drop_file_test.h"

namespace knowloft::testing {
namespace {

class CallInfoTest : public DropFileTest {
 protected:
  // Setting TimeLeft to TimeLeftAtStart makes the write see a call in which no minute has passed.
  // Without it the time in the written file could differ from the one read. The door keeps what
  // was read, for checks after the return.
  std::vector<std::string> ReadAndWriteBack(const std::vector<std::string>& lines) {
    Put("callinfo.bbs", "CALLINFO.BBS", lines, true);
    ReadCallInfo(door);
    door.caller.TimeLeft = door.caller.TimeLeftAtStart;
    WriteCallInfo(door);
    return Written();
  }
};

TEST_F(CallInfoTest, ReadsTheCaller) {
  Put("callinfo.bbs", "CALLINFO.BBS", CallInfoLines(), true);
  ReadCallInfo(door);
  const CallerRecord& c = door.caller;
  EXPECT_EQ(c.DropFileType, kCallInfoBbs);
  EXPECT_EQ(c.UserName, "JOHN DOE");
  EXPECT_EQ(c.BaudRate, "9600");
  EXPECT_EQ(c.ColorEnabled, kOn);
  EXPECT_EQ(c.SecurityLevel, 110);
  EXPECT_EQ(c.UserRecordNumber, 17);
  EXPECT_EQ(c.MinutesUsed, 5);
  EXPECT_EQ(c.LogonTime, "13:45");
  EXPECT_EQ(c.LogonMinute, 13 * 60 + 45);
  EXPECT_EQ(c.LastCallDate, "03-10-94");
  EXPECT_EQ(c.ComPort, 2);
  EXPECT_EQ(c.LocalMode, 0);
  EXPECT_EQ(c.LockedBaudRate, "38400");
  EXPECT_EQ(c.ErrorCorrected, -1);
  EXPECT_EQ(c.NodeNumber, 3);
  EXPECT_EQ(c.LocalDisplay, kOn);
}

TEST_F(CallInfoTest, RoundTripGivesTheFileBackAsRead) {
  EXPECT_EQ(ReadAndWriteBack(CallInfoLines()), CallInfoLines());
}

TEST_F(CallInfoTest, WithoutLinesThirtyOneOnTheNodeIsOneAndAllLinesAreWritten) {
  std::vector<std::string> lines = CallInfoLines();
  lines.resize(30);
  std::vector<std::string> written = ReadAndWriteBack(lines);
  EXPECT_EQ(door.caller.NodeNumber, 1);
  ASSERT_EQ(written.size(), 36u);
  for (size_t i : {30u, 31u, 32u, 33u, 35u}) EXPECT_EQ(written[i], "") << i + 1;
  EXPECT_EQ(written[34], "1");
}

struct SpeedCase {
  const char* code_line;
  const char* port_line;
  const char* line28;
  const char* baud_rate;
  int16_t local_mode;
  const char* written;
};

class CallInfoSpeed : public CallInfoTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(CallInfoSpeed, SpeedCodeTheLocalLineAndThePortDecideTheCall) {
  const SpeedCase& p = GetParam();
  std::vector<std::string> lines = CallInfoLines();
  lines[1] = p.code_line;
  lines[27] = p.line28;
  lines[28] = p.port_line;
  std::vector<std::string> written = ReadAndWriteBack(lines);
  EXPECT_EQ(door.caller.BaudRate, p.baud_rate);
  EXPECT_EQ(door.caller.LocalMode, p.local_mode);
  EXPECT_EQ(written[1], p.written);
  EXPECT_EQ(written[27], p.line28) << "kept as read";
  EXPECT_EQ(written[28], p.port_line);
}

INSTANTIATE_TEST_SUITE_P(CallInfo, CallInfoSpeed,
                         ::testing::Values(SpeedCase{"0", "COM1", "REMOTE", "2400", 0, "0"},
                                           SpeedCase{"4", "COM1", "REMOTE", "19200", 0, "4"},
                                           SpeedCase{"5", "COM1", "REMOTE", "LOCAL", 1, "5"},
                                           SpeedCase{"14400", "COM1", "REMOTE", "14400", 0,
                                                     "14400"},
                                           SpeedCase{"3", "COM1", "local", "LOCAL", 1, "5"},
                                           SpeedCase{"3", "COM0", "REMOTE", "LOCAL", 1, "5"},
                                           SpeedCase{"3", "COM16", "REMOTE", "LOCAL", 1, "5"}));

TEST_F(CallInfoTest, GraphicsOtherThanColourIsMonochrome) {
  // The first pair gives the list its type, and the bare braces after it rely on that. MONO and
  // the empty line both mean no colour, yet come back as different texts.
  for (auto [line, colour] : {std::pair{"COLOR", kOn}, {"MONO", kOff}, {"", kOff}}) {
    std::vector<std::string> lines = CallInfoLines();
    lines[5] = line;
    EXPECT_EQ(ReadAndWriteBack(lines)[5], line);
    EXPECT_EQ(door.caller.ColorEnabled, colour) << line;
  }
}

}  // namespace
}  // namespace knowloft::testing
