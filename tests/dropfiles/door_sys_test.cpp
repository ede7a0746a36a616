/*
 * Checks how DOOR.SYS is read into the caller record and written back over the same file. The main
 * rule tested is that a line goes back as the BBS wrote it unless the door changed its value, with
 * a few lines put into the door's own form. ReadDoorSys must come before WriteDoorSys, because the
 * write depends on the lines and the file found by the read. The parameterised suites cover the
 * number of lines written and the conversions, and the last tests cover numeric limits and a file
 * that vanishes during the call.
 */
#include "dropfiles/door_sys.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dropfiles/drop_lines.h"
#include "platform/failure.h"
#include "support/door_sys_fixture.h"
#include "support/test_platform.h"

namespace knowloft::testing {
namespace {

class DoorSysTest : public ::testing::Test {
 protected:
  // The file is stored in lower case and named in upper case, as a DOS
  // BBS's configuration names it.
  void PutDoorSys(const std::vector<std::string>& lines) {
    dir.Put("door.sys", JoinLines(lines));
    door.caller.DropFilePath = "DOOR.SYS";
  }
  // Reads by the stored lower-case name, while the door was given DOOR.SYS. A write that made a
  // second file in upper case would therefore not show up here.
  std::vector<std::string> Written() const { return SplitCrLf(dir.Get("door.sys")); }
  std::vector<std::string> ReadAndWriteBack(const std::vector<std::string>& lines) {
    PutDoorSys(lines);
    ReadDoorSys(door);
    WriteDoorSys(door);
    return Written();
  }

  TempGameDir dir;
  TestPlatform tp;
  // Must stay below tp: members are constructed in the order they are declared, and the door is
  // built from tp.platform.
  Door door{tp.platform};
};

TEST_F(DoorSysTest, ReadsTheCallerFromAFullFile) {
  PutDoorSys(DoorSysLines());
  ReadDoorSys(door);
  const CallerRecord& c = door.caller;
  EXPECT_EQ(c.DropFileType, kDoorSys);
  EXPECT_EQ(c.ComPortName, "COM2:");
  EXPECT_EQ(c.ComPort, 2);
  EXPECT_EQ(c.BaudRate, "2400");
  EXPECT_EQ(c.LockedBaudRate, "19200");
  EXPECT_EQ(c.LocalMode, 0);
  EXPECT_EQ(c.LocalDisplay, kOn);
  EXPECT_EQ(c.PrinterOn, kOff);
  EXPECT_EQ(c.UserName, "JOHN DOE");
  EXPECT_EQ(c.SecurityLevel, 110);
  EXPECT_EQ(c.TimesOn, 42);
  EXPECT_EQ(c.LastCallDate, "03-14-94");
  EXPECT_EQ(c.TimeLeftAtStart, 60);
  EXPECT_EQ(c.GraphicsMode, "GR");
  EXPECT_EQ(c.ColorEnabled, kOn);
  EXPECT_EQ(c.Downloads, 12);
  EXPECT_EQ(c.BirthDate, "01-20-70");
  EXPECT_EQ(c.DropSysopName, "Sysop Sam");
  EXPECT_EQ(c.Alias, "JD");
  EXPECT_EQ(c.ErrorCorrected, 1);
  EXPECT_EQ(c.LogonTime, "13:45");
  EXPECT_EQ(c.LogonMinute, 13 * 60 + 45);
  EXPECT_EQ(c.UserComment, "Likes trivia");
}

TEST_F(DoorSysTest, WriteBackChangesOnlyWhatTheCallChanged) {
  PutDoorSys(DoorSysLines());
  ReadDoorSys(door);
  door.caller.TimeLeft = 37;
  door.caller.SecurityLevel = 120;
  door.caller.LocalDisplay = kOff;
  WriteDoorSys(door);

  std::vector<std::string> expected = DoorSysLines();
  expected[5] = "N";     // line 6, local display
  expected[14] = "120";  // line 15, security level
  expected[18] = "37";   // line 19, time left
  // Compares the whole text, so the line ends and the number of lines count as well as the changed
  // lines.
  EXPECT_EQ(dir.Get("door.sys"), JoinLines(expected));
  // Replaced under its own name, with nothing left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(DoorSysTest, AShortFileReadsEmptyLinesAndWritesThirtyTwo) {
  std::vector<std::string> lines = DoorSysLines();
  lines.resize(31);
  std::vector<std::string> written = ReadAndWriteBack(lines);
  ASSERT_EQ(written.size(), 32u);
  EXPECT_EQ(written[31], "");
  written.resize(31);
  written[18] = lines[18];  // time left is the only line that moves
  EXPECT_EQ(written, lines);
  EXPECT_EQ(door.caller.BirthDate, "");
}

struct LineCountCase {
  // Becomes part of the test's name through the lambda below, so it must be unique and made of
  // letters, digits and underscores.
  const char* name;
  int lines_in_file;
  const char* line33;
  const char* line34;
  size_t lines_written;
};

class DoorSysLineCount : public DoorSysTest, public ::testing::WithParamInterface<LineCountCase> {};

TEST_P(DoorSysLineCount, WritesThirtyTwoThirtyThreeOrFiftyTwoLines) {
  const LineCountCase& p = GetParam();
  std::vector<std::string> lines = DoorSysLines();
  lines[32] = p.line33;
  lines[33] = p.line34;
  // Adds EXTRA 53 to EXTRA 60 for the 60-line case and nothing for the others. It has to run
  // before the resize, which would otherwise fill the new lines with empty strings. For a short
  // file the resize cuts lines off, so line33 and line34 matter only where they survive it.
  for (int n = 53; n <= p.lines_in_file; ++n) lines.push_back("EXTRA " + std::to_string(n));
  lines.resize(static_cast<size_t>(p.lines_in_file));
  std::vector<std::string> written = ReadAndWriteBack(lines);
  ASSERT_EQ(written.size(), p.lines_written);
  if (p.lines_written >= 52) {
    EXPECT_EQ(written[51], "0");
  }
  if (p.lines_written > 52) {
    EXPECT_EQ(std::vector<std::string>(written.begin() + 52, written.end()),
              std::vector<std::string>(lines.begin() + 52, lines.end()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    DoorSys, DoorSysLineCount,
    ::testing::Values(LineCountCase{"full", 52, "C:\\A\\", "C:\\B\\", 52},
                      LineCountCase{"cut_after_32", 32, "", "", 32},
                      LineCountCase{"cut_after_33", 33, "C:\\A\\", "", 33},
                      // A file with lines after 34 comes back whole.
                      LineCountCase{"empty_33_in_a_full_file", 52, "", "C:\\B\\", 52},
                      LineCountCase{"empty_34_in_a_full_file", 52, "C:\\A\\", "", 52},
                      LineCountCase{"empty_33_and_34_in_a_full_file", 52, "", "", 52},
                      // Every line the BBS wrote goes back, beyond the layout's 52 too.
                      LineCountCase{"empty_33_cut_after_34", 34, "", "C:\\B\\", 34},
                      LineCountCase{"lines_after_52", 60, "C:\\A\\", "C:\\B\\", 60},
                      LineCountCase{"34_without_35_on", 34, "C:\\A\\", "C:\\B\\", 52}),
    [](const auto& info) { return std::string(info.param.name); });

struct ConversionCase {
  int line;
  const char* read;
  const char* written;
};

class DoorSysConversion : public DoorSysTest,
                          public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(DoorSysConversion, LineIsWrittenBackInTheDoorsForm) {
  const ConversionCase& p = GetParam();
  std::vector<std::string> lines = DoorSysLines();
  // The case counts lines from 1, the vector from 0.
  lines[static_cast<size_t>(p.line - 1)] = p.read;
  std::vector<std::string> written = ReadAndWriteBack(lines);
  ASSERT_EQ(written.size(), 52u);
  EXPECT_EQ(written[static_cast<size_t>(p.line - 1)], p.written);
}

INSTANTIATE_TEST_SUITE_P(
    DoorSys, DoorSysConversion,
    ::testing::Values(ConversionCase{17, "12/31/94", "12-31-94"},
                      ConversionCase{17, "12/31/1994", "12-31-94"}, ConversionCase{17, "", ""},
                      ConversionCase{20, "gr", "GR"}, ConversionCase{6, "y", "N"},
                      ConversionCase{38, "N", "N"}, ConversionCase{16, "  42 calls", "42"},
                      ConversionCase{28, "2.5", "2"},  // halves go to the even number
                      ConversionCase{3, "", "0"}, ConversionCase{44, "  9:05  ", "9:05"}));

// Lower-case rip counts as colour, so neither the case nor GR alone decides it.
TEST_F(DoorSysTest, GraphicsLineSetsColour) {
  for (auto [line, colour] : {std::pair{"GR", kOn}, {"rip", kOn}, {"NG", kOff}, {"7", kOff}}) {
    std::vector<std::string> lines = DoorSysLines();
    lines[19] = line;
    PutDoorSys(lines);
    ReadDoorSys(door);
    EXPECT_EQ(door.caller.ColorEnabled, colour) << line;
  }
}

TEST_F(DoorSysTest, PortLineOutsideOneToFifteenMakesALocalCall) {
  for (const char* port : {"COM0:", "LOCAL:", "COM16:", ""}) {
    std::vector<std::string> lines = DoorSysLines();
    lines[0] = port;
    // Clears what the previous port left in the record, so that the local values must come from
    // this read. This also clears DropFilePath, so it has to stand before ReadAndWriteBack, which
    // sets the path again.
    door.caller = {};
    std::vector<std::string> written = ReadAndWriteBack(lines);
    EXPECT_EQ(door.caller.ComPort, 0) << port;
    EXPECT_EQ(door.caller.LocalMode, 1) << port;
    EXPECT_EQ(door.caller.BaudRate, "LOCAL") << port;
    EXPECT_EQ(written[0], port);
    EXPECT_EQ(written[1], "2400") << "the connect line goes back as the BBS wrote it";
  }
  std::vector<std::string> lines = DoorSysLines();
  // The highest port accepted, here without the colon; COM16: above is already a local call.
  lines[0] = "COM15";
  door.caller = {};
  ReadAndWriteBack(lines);
  EXPECT_EQ(door.caller.ComPort, 15);
  EXPECT_EQ(door.caller.BaudRate, "2400");
}

TEST_F(DoorSysTest, EmptyLogonTimeTakesTheClock) {
  std::vector<std::string> lines = DoorSysLines();
  lines[43] = "";
  std::vector<std::string> written = ReadAndWriteBack(lines);
  EXPECT_EQ(door.caller.LogonTime, "14:30");
  EXPECT_EQ(door.caller.LogonMinute, 14 * 60 + 30);
  EXPECT_EQ(written[43], "14:30");
}

// "Unlimited" values and other numbers too wide for their fields: the call
// goes on with the field's limit, and the BBS gets its own text back.
TEST_F(DoorSysTest, NumbersTooWideForTheirFieldsGoBackAsRead) {
  struct Case {
    int line;
    const char* text;
    int16_t CallerRecord::*field;  // null for a kept line
    int16_t held;
  };
  using R = CallerRecord;
  for (auto [line, text, field, held] :
       {Case{16, "40000", &R::TimesOn, 32767}, Case{4, "-32769", &R::NodeNumber, -32768},
        Case{26, "4294967295", &R::UserRecordNumber, 32767}, Case{46, "32768", nullptr, 0},
        Case{30, "9999999999", nullptr, 0}, Case{3, "2.5", nullptr, 0}}) {
    std::vector<std::string> lines = DoorSysLines();
    lines[static_cast<size_t>(line - 1)] = text;
    door.caller = {};
    std::vector<std::string> written = ReadAndWriteBack(lines);
    ASSERT_EQ(written.size(), 52u) << line;
    EXPECT_EQ(written[static_cast<size_t>(line - 1)], text) << line;
    // A null member pointer must not be applied to the record.
    if (field) {
      EXPECT_EQ(door.caller.*field, held) << line;
    }
  }
}

TEST_F(DoorSysTest, UnlimitedTimeLeftIsTheLongestTheDoorCanHold) {
  std::vector<std::string> lines = DoorSysLines();
  lines[18] = "4294967295";
  PutDoorSys(lines);
  ReadDoorSys(door);
  EXPECT_EQ(door.caller.TimeLeftAtStart, 32767);
  // The original text goes back as long as TimeLeft equals the value held at the read. At 32700 it
  // differs, so the number itself is written. The second write follows without a new read, so it
  // still works from the lines first read.
  door.caller.TimeLeft = 32767;  // no minute gone: still unlimited
  WriteDoorSys(door);
  EXPECT_EQ(Written()[18], "4294967295");
  door.caller.TimeLeft = 32700;
  WriteDoorSys(door);
  EXPECT_EQ(Written()[18], "32700");
}

TEST_F(DoorSysTest, NumberChangedByTheDoorGoesBackAsTheNewValue) {
  std::vector<std::string> lines = DoorSysLines();
  lines[15] = "40000";  // times on, held at 32767
  lines[0] = "COM99999";
  PutDoorSys(lines);
  ReadDoorSys(door);
  EXPECT_EQ(door.caller.LocalMode, 1) << "a port beyond 15 is no port";
  // Once the value is no longer the 32767 held for 40000, the old text must give way to the new
  // number. The port line was not changed and keeps its text.
  door.caller.TimesOn = 12;
  WriteDoorSys(door);
  EXPECT_EQ(Written()[15], "12");
  EXPECT_EQ(Written()[0], "COM99999");
}

TEST_F(DoorSysTest, AFileDeletedDuringTheCallIsNotMadeAnew) {
  PutDoorSys(DoorSysLines());
  ReadDoorSys(door);
  std::remove((dir.path() + "/door.sys").c_str());
  // The write must fail when the file it read is gone, and it must not create one under either
  // spelling.
  EXPECT_THROW(WriteDoorSys(door), RunTimeFailure);
  EXPECT_FALSE(dir.Has("door.sys"));
  EXPECT_FALSE(dir.Has("DOOR.SYS"));
  // DOOR.SYS is exactly the name the door was given, so a write that looked the name up again
  // would find this file. The write has to stick to the file that was read.
  dir.Put("DOOR.SYS", "stale");
  EXPECT_THROW(WriteDoorSys(door), RunTimeFailure) << "nor written to a stale one in its place";
  EXPECT_EQ(dir.Get("DOOR.SYS"), "stale");
}

TEST_F(DoorSysTest, SecurityLevelIsThirtyTwoBitsWide) {
  std::vector<std::string> lines = DoorSysLines();
  // Above the 16-bit limit of 32767, at which the times-on number 40000 is held, but kept in full
  // here.
  lines[14] = "40000";
  PutDoorSys(lines);
  ReadDoorSys(door);
  EXPECT_EQ(door.caller.SecurityLevel, 40000);
}

}  // namespace
}  // namespace knowloft::testing
