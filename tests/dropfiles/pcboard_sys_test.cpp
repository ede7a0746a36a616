/*
 * Runs the PCBOARD.SYS reader and writer against small binary files in the test's directory.
 * Reading goes from PCBOARD.SYS to PCBOARD.DAT, which names the user file, and then to the
 * caller's 400-byte record there; writing updates PCBOARD.SYS and that same record. Expected files
 * are built by patching the sample records at byte offsets counted from 0, so a stray change
 * elsewhere shows up. Broken files end in RunTimeFailure, while a call with nobody on the line
 * ends in StartRefusal.
 */
#include "dropfiles/pcboard_sys.h"

#include <gtest/gtest.h>

#include "dropfiles/pcboard_user_file.h"
#include "support/drop_file_test.h"
#include "support/pcboard_fixture.h"

namespace knowloft::testing {
namespace {

// A PCBoard caller in record 2 of a user file of three, the files in lower
// case on disk as a Linux PCBoard set-up leaves them.
class PcboardSysTest : public DropFileTest {
 protected:
  PcboardSysTest() {
    // The neighbours carry other cities, so reading record 1 or 3 by mistake would show in City.
    users_ = UserRecord({.city = "FIRST"}) + UserRecord({}) + UserRecord({.city = "THIRD"});
    dir.Put("users", users_);
    dir.Put("pcboard.dat", PcboardDat("USERS"));
    door.caller.DropFilePath = "PCBOARD.SYS";
  }
  void PutPcboardSys(const std::string& bytes) { dir.Put("pcboard.sys", bytes); }
  // Stores a fresh PCBOARD.SYS before reading, which undoes an earlier write to it; the user file
  // keeps its present bytes.
  void Read(const PcboardSysFields& fields = {}) {
    PutPcboardSys(PcboardSysRecord(fields));
    ReadPcboardSys(door);
  }
  // The failure a read ends in, or 0.
  int FailureCode() {
    try {
      ReadPcboardSys(door);
    } catch (const RunTimeFailure& failure) {
      EXPECT_EQ(failure.location(), kPcboardSysLocation);
      return failure.code();
    }
    return 0;
  }

  std::string users_;
};

TEST_F(PcboardSysTest, ReadsTheCallerFromPcboardSysAndTheUserRecord) {
  Read();
  const CallerRecord& c = door.caller;
  EXPECT_EQ(c.DropFileType, kPcboardSys);
  EXPECT_EQ(c.LocalDisplay, kOn);
  EXPECT_EQ(c.PrinterOn, kOff);
  EXPECT_EQ(c.PageBell, kOn);
  EXPECT_EQ(c.SysopNextFlag, "");
  EXPECT_EQ(c.ErrorCorrected, 1);
  EXPECT_EQ(c.GraphicsMode, "Y");
  EXPECT_EQ(c.ColorEnabled, kOn);
  EXPECT_EQ(c.NodeChatFlag, "C");
  EXPECT_EQ(c.LockedBaudRate, "38400");
  EXPECT_EQ(c.BaudRate, "14400");
  EXPECT_EQ(c.UserRecordNumber, 2);
  EXPECT_EQ(c.FirstName, "JOHN");
  EXPECT_EQ(c.Password, "SECRET");
  EXPECT_EQ(c.LogonMinute, 14 * 60);
  EXPECT_EQ(c.MinutesUsed, 5);
  EXPECT_EQ(c.LogonTime, "14:00");
  // The file counts in units of 1024 bytes and the caller record in bytes, so a stored 1024 reads
  // as 1048576.
  EXPECT_EQ(c.DownloadBytesAllowed, 1024 * 1024);
  EXPECT_EQ(c.Conference, "7");
  EXPECT_EQ(c.LanguageExt, ".FRE");
  EXPECT_EQ(c.UserName, "JOHN DOE");
  EXPECT_EQ(c.TimeLeftAtStart, 60);
  EXPECT_EQ(c.NodeNumber, 3);
  EXPECT_EQ(c.ComPort, 2);
  EXPECT_EQ(c.UsersFilePath, "USERS");
  // From the user record.
  EXPECT_EQ(c.City, "SPRINGFIELD");
  EXPECT_EQ(c.DataPhone, "217-555-3434");
  EXPECT_EQ(c.HomePhone, "217-555-1212");
  EXPECT_EQ(c.LastCallDate, "03-14-94");
  EXPECT_EQ(c.ExpertMode, "Y");
  EXPECT_EQ(c.DefaultProtocol, "Z");
  EXPECT_EQ(c.LastScanDate, "940310");
  EXPECT_EQ(c.SecurityLevel, 20);
  EXPECT_EQ(c.TimesOn, 42);
  EXPECT_EQ(c.PageLength, 23);
  EXPECT_EQ(c.Uploads, 5);
  EXPECT_EQ(c.Downloads, 12);
  // The comment keeps the blanks that fill its field, 12 letters and blanks plus 18 more making
  // 30, whereas City comes back trimmed.
  EXPECT_EQ(c.UserComment, "Likes trivia" + std::string(18, ' '));
  EXPECT_EQ(c.MinutesToday, 15);
  EXPECT_EQ(c.ExpirationDate, "950315");
}

TEST_F(PcboardSysTest, WriteBackChangesOnlyTheFieldsItNames) {
  Read();
  CallerRecord& c = door.caller;
  c.TimeLeft = 37;
  c.MinutesUsed = 9;
  c.LocalDisplay = kOff;
  c.PrinterOn = kOn;
  c.SysopNextFlag = "N";
  c.SecurityLevel = 30;  // raised by the sysop
  c.LanguageExt = " .SP ";
  WritePcboardSys(door);

  std::string sys = PcboardSysRecord({});
  // The switches are two-character texts, "-1" for on and " 0" for off.
  PutText(sys, 0, 2, " 0");
  PutText(sys, 2, 2, "-1");
  PutText(sys, 8, 1, "N");
  PutInt16(sys, 54, 9);
  // The blanks around " .SP " are trimmed before the extension goes into its four bytes.
  PutText(sys, 80, 4, ".SP");
  PutInt16(sys, 109, 37);
  EXPECT_EQ(dir.Get("pcboard.sys"), sys);

  std::string record = UserRecord({});
  record[107] = 30;
  // Record 2 covers bytes 400 to 799; what lies before and after it must come through untouched.
  EXPECT_EQ(dir.Get("users"), users_.substr(0, 400) + record + users_.substr(800));
}

TEST_F(PcboardSysTest, ATailAfterTheRecordIsKept) {
  std::string tail(16, '\x7f');
  // A zero byte inside the tail shows that it is carried as bytes and does not end there as a C
  // string would.
  tail[3] = '\0';
  PutPcboardSys(PcboardSysRecord({}) + tail);
  ReadPcboardSys(door);
  door.caller.TimeLeft = 50;
  WritePcboardSys(door);
  std::string written = dir.Get("pcboard.sys");
  ASSERT_EQ(written.size(), 144u);
  EXPECT_EQ(written.substr(128), tail);
  EXPECT_EQ(Int16At(written, 109), 50);
}

TEST_F(PcboardSysTest, AFileCutShortReadsItsMissingFieldsEmptyAndIsWrittenWhole) {
  // Time left lies at byte 109, past the cut at 100, so it reads as 0 instead of failing the read.
  PutPcboardSys(PcboardSysRecord({}).substr(0, 100));
  ReadPcboardSys(door);
  const CallerRecord& c = door.caller;
  EXPECT_EQ(c.BaudRate, "14400");
  EXPECT_EQ(c.UserName, "JOHN DOE") << "the name ends before byte 100";
  EXPECT_EQ(c.TimeLeftAtStart, 0);
  EXPECT_EQ(c.NodeNumber, 0);
  EXPECT_EQ(c.ComPort, 0);
  door.caller.TimeLeft = 0;
  WritePcboardSys(door);
  std::string written = dir.Get("pcboard.sys");
  ASSERT_EQ(written.size(), 128u);
  EXPECT_EQ(written.substr(0, 54), PcboardSysRecord({}).substr(0, 54));
  // Byte 111 goes back as a binary zero and the sixteen bytes after it as blanks, which fills the
  // record up to 128.
  EXPECT_EQ(written.substr(111), std::string(1, '\0') + std::string(16, ' '));
}

TEST_F(PcboardSysTest, ACallerBeyondTheUserFileStillPlaysAndTheFileDoesNotGrow) {
  // Record 2 would start at byte 400, exactly where this file ends, so a write there would add a
  // record the BBS never made.
  dir.Put("users", users_.substr(0, 400));  // one record; the caller is number 2
  Read();
  EXPECT_EQ(door.caller.City, "");
  EXPECT_EQ(door.caller.SecurityLevel, 0);
  EXPECT_EQ(door.caller.UserName, "JOHN DOE");
  door.caller.TimeLeft = 40;
  WritePcboardSys(door);
  EXPECT_EQ(dir.Get("users"), users_.substr(0, 400));
  EXPECT_EQ(Int16At(dir.Get("pcboard.sys"), 109), 40);
}

TEST_F(PcboardSysTest, ConnectRateDecidesTheCall) {
  struct Case {
    const char* rate;
    const char* baud_rate;
  };
  for (auto [rate, baud_rate] :
       {Case{"Local", "LOCAL"}, Case{"Telne", "TELNE"}, Case{" 2400", "2400"}}) {
    Read({.connect_rate = rate});
    EXPECT_EQ(door.caller.BaudRate, baud_rate) << rate;
  }
  PutPcboardSys(PcboardSysRecord({.connect_rate = ""}));
  try {
    ReadPcboardSys(door);
    ADD_FAILURE() << "no caller on the line: the start is refused";
  } catch (const StartRefusal& refusal) {
    EXPECT_NE(refusal.reason.find("PCBoard left no caller on the line"), std::string::npos)
        << refusal.reason;
  }
  // A refused start is reported through the exception alone and leaves no error file behind.
  EXPECT_FALSE(dir.Has("HTCHWK.ERR"));
  EXPECT_EQ(tp.screen.beeps(), 0) << "the reader draws nothing";
}

TEST_F(PcboardSysTest, AFileEmptiedOrGoneDuringTheCallGetsItsTailBackOrStaysGone) {
  const std::string tail(16, '\x01');
  PutPcboardSys(PcboardSysRecord({}) + tail);
  ReadPcboardSys(door);
  door.caller.TimeLeft = 40;
  // The sixteen tail bytes can now come only from what the reader remembered, since the file has
  // none: 128 + 16 gives the 144 expected.
  PutPcboardSys("");  // emptied by the BBS meanwhile
  WritePcboardSys(door);
  std::string back = dir.Get("pcboard.sys");
  ASSERT_EQ(back.size(), 144u);
  EXPECT_EQ(back.substr(128), tail);
  EXPECT_EQ(Int16At(back, 109), 40);
  std::remove((dir.path() + "/pcboard.sys").c_str());
  // A vanished file is a failure, not a reason to create a new one, under either spelling of its
  // name.
  EXPECT_THROW(WritePcboardSys(door), RunTimeFailure);
  EXPECT_FALSE(dir.Has("pcboard.sys"));
  EXPECT_FALSE(dir.Has("PCBOARD.SYS"));
}

TEST_F(PcboardSysTest, GraphicsOtherThanYesIsStoredAsNo) {
  Read({.graphics = "7"});
  EXPECT_EQ(door.caller.GraphicsMode, "N");
  EXPECT_EQ(door.caller.ColorEnabled, kOff);
  WritePcboardSys(door);
  EXPECT_EQ(dir.Get("pcboard.sys")[11], 'N');
}

TEST_F(PcboardSysTest, SysopNextComesFromPcboardDatWhenTheByteIsBlank) {
  dir.Put("pcboard.dat", PcboardDat("USERS", "-1"));
  Read();
  EXPECT_EQ(door.caller.SysopNextFlag, "X");
  door.caller = {};
  door.caller.DropFilePath = "PCBOARD.SYS";
  // PCBOARD.DAT still holds "-1" here, which alone would give "X", so the "N" proves that the byte
  // in PCBOARD.SYS goes first. The record was cleared to keep the earlier flag out of it.
  Read({.sysop_next = "N"});
  EXPECT_EQ(door.caller.SysopNextFlag, "N");
}

TEST_F(PcboardSysTest, PcbdatVariableWinsOverTheFileBeside) {
  dir.Put("other.dat", PcboardDat("OTHERUSERS"));
  // Record 2 is the caller in both user files, and the differing city tells which PCBOARD.DAT was
  // followed.
  dir.Put("otherusers", UserRecord({}) + UserRecord({.city = "ELSEWHERE"}));
  tp.env.values["PCBDAT"] = "OTHER.DAT";
  Read();
  EXPECT_EQ(door.caller.PcbDatPath, "OTHER.DAT");
  EXPECT_EQ(door.caller.City, "ELSEWHERE");
}

TEST_F(PcboardSysTest, BrokenFilesEndThroughTheErrorTrap) {
  PutPcboardSys(PcboardSysRecord({}));
  // Each step mends the fault before it, so the code belongs to the new fault: a PCBOARD.DAT that
  // ends too early, then a user file that is not there, then record 0, where records count from 1.
  // In the last step the record number is still 0, yet the missing PCBOARD.DAT is what gets
  // reported, because it is needed first.
  dir.Put("pcboard.dat", PcboardDat("USERS", "0", 118));
  EXPECT_EQ(FailureCode(), kInputPastEnd);
  dir.Put("pcboard.dat", PcboardDat("NOUSERS"));
  EXPECT_EQ(FailureCode(), kFileNotFound);
  dir.Put("pcboard.dat", PcboardDat("USERS"));
  PutPcboardSys(PcboardSysRecord({.user_record = 0}));
  EXPECT_EQ(FailureCode(), kBadRecordNumber);
  std::remove((dir.path() + "/pcboard.dat").c_str());
  EXPECT_EQ(FailureCode(), kFileNotFound);
}

TEST_F(PcboardSysTest, AByteFieldThatCannotHoldItsValueStopsBeforeAnythingIsWritten) {
  Read();
  // One byte holds at most 255. The check has to come before the first write, or the new time left
  // would already be in PCBOARD.SYS when the security level fails.
  door.caller.SecurityLevel = 256;
  door.caller.TimeLeft = 1;
  EXPECT_THROW(WritePcboardSys(door), RunTimeFailure);
  EXPECT_EQ(dir.Get("pcboard.sys"), PcboardSysRecord({}));
  EXPECT_EQ(dir.Get("users"), users_);
}

TEST_F(PcboardSysTest, DatesAndTheDownloadAllowanceGoBackInPcboardsForms) {
  Read();
  door.caller.LastCallDate = "03-15-95";
  door.caller.DownloadBytesAllowed = 1048576;
  WritePcboardSys(door);
  // The date turns from month-day-year to year-month-day, and lies at byte 87 of record 2, hence
  // 400 + 87.
  EXPECT_EQ(dir.Get("users").substr(400 + 87, 6), "950315");
  EXPECT_EQ(Int16At(dir.Get("pcboard.sys"), 63), 1024);
  EXPECT_EQ(door.caller.DownloadBytesAllowed, 1024);
}

TEST(PcboardDateTest, YyMmDdAndBack) {
  // Two-digit years pass through both ways with no century added, and an empty date stays empty.
  for (auto [yymmdd, date] : {std::pair{"950315", "03-15-95"}, {"000101", "01-01-00"}, {"", ""}}) {
    EXPECT_EQ(DateFromYyMmDd(yymmdd), date);
    EXPECT_EQ(YyMmDdFromDate(date), yymmdd);
  }
}

}  // namespace
}  // namespace knowloft::testing
