/*
 * Tests a call handed over by USERS.SYS, where the reader gathers one caller from four files and
 * the writer updates three of them: USERS.SYS, PCBOARD.SYS and the caller's record in the user
 * file. The samples name different people, JANE ROE in USERS.SYS and JOHN DOE in PCBOARD.SYS, so a
 * value shows where it came from. Several tests take USERS.SYS away, cut it or vary its version to
 * fix which files may then be changed. The last test checks the day numbers by themselves.
 */
#include "dropfiles/users_sys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/drop_file_test.h"
#include "support/pcboard_fixture.h"

namespace knowloft::testing {
namespace {

// A PCBoard caller handed over by USERS.SYS, with the PCBOARD.SYS,
// PCBOARD.DAT and user file beside it, all in lower case on disk.
class UsersSysTest : public DropFileTest {
 protected:
  UsersSysTest() {
    // The caller is number 2 and both records start out equal, so a write to the wrong one shows
    // as a change in the first 400 bytes.
    users_ = UserRecord({}) + UserRecord({});
    dir.Put("users", users_);
    dir.Put("pcboard.dat", PcboardDat("USERS"));
    dir.Put("pcboard.sys", PcboardSysRecord({}));
    door.caller.DropFilePath = "USERS.SYS";
  }
  // Replaces USERS.SYS and leaves the other files as earlier steps of the test made them.
  void Read(const std::string& users_sys) {
    dir.Put("users.sys", users_sys);
    ReadUsersSys(door);
  }

  std::string users_;
};

TEST_F(UsersSysTest, ReadsTheCallerFromUsersSysAndTheRestFromPcboardsFiles) {
  Read(UsersSysRecord({}, 285));
  const CallerRecord& c = door.caller;
  EXPECT_EQ(c.DropFileType, kUsersSys);
  EXPECT_EQ(c.UsersSysVersion, 1530);
  EXPECT_EQ(c.UserName, "JANE ROE") << "NULs after the name are no part of it";
  EXPECT_EQ(c.City, "SHELBYVILLE");
  EXPECT_EQ(c.Password, "HIDDEN");
  EXPECT_EQ(c.DataPhone, "555-0001") << "phones may be NUL-filled too";
  EXPECT_EQ(c.ExpertMode, "Y");
  EXPECT_EQ(c.DefaultProtocol, "X");
  EXPECT_EQ(c.SecurityLevel, 30);
  EXPECT_EQ(c.TimesOn, 7);
  EXPECT_EQ(c.PageLength, 24);
  EXPECT_EQ(c.UserComment, "From USERS.SYS");
  EXPECT_EQ(c.MinutesToday, 10);
  EXPECT_EQ(c.Alias, "JR");
  // PCBOARD.SYS gives the call, not the caller's name, password or language.
  EXPECT_EQ(c.BaudRate, "14400");
  EXPECT_EQ(c.TimeLeftAtStart, 60);
  // PCBOARD.SYS does hold minutes used and a language, but for this kind neither is taken over.
  EXPECT_EQ(c.MinutesUsed, 0);
  EXPECT_EQ(c.LanguageExt, "");
  // The user record gives only its dates.
  EXPECT_EQ(c.LastCallDate, "03-14-94");
  EXPECT_EQ(c.ExpirationDate, "950315");
}

TEST_F(UsersSysTest, WriteBackUpdatesAllThreeFilesAndKeepsTheRest) {
  std::string users_sys = UsersSysRecord({}, 285);
  Read(users_sys);
  CallerRecord& c = door.caller;
  c.TimeLeft = 37;
  c.MinutesUsed = 9;
  c.SecurityLevel = 40;
  c.TimeAdjustment = -5;
  c.LanguageExt = ".SP";
  WriteUsersSys(door);

  std::string expected = users_sys;
  expected[39] = 1;
  PutText(expected, 134, 6, "14:30");
  PutInt16(expected, 145, 40);
  // The minutes used today, 10, are stored with the adjustment of -5 added, giving 5.
  PutInt16(expected, 220, 10 - 5);
  // The user record's expiry date 950315 as a day number. It is over 32767, so the two bytes have
  // to be read back as unsigned.
  PutInt16(expected, 222, 34772);  // 03-15-1995
  // The alias fills the last 26 bytes, 259 + 26 being the full 285.
  PutText(expected, 259, 26, "JR");
  EXPECT_EQ(dir.Get("users.sys"), expected);

  std::string sys = PcboardSysRecord({});
  PutInt16(sys, 54, 9);
  PutInt16(sys, 109, 37);
  EXPECT_EQ(dir.Get("pcboard.sys"), sys) << "the language field is not this kind's";

  std::string record = UserRecord({});
  // City, phones, protocol, security and the counts now come from USERS.SYS, so the user record
  // takes them over, while its dates stay as they were.
  PutText(record, 25, 24, "SHELBYVILLE");
  PutText(record, 61, 13, "555-0001");
  PutText(record, 74, 13, "555-0002");
  PutText(record, 99, 1, "X");
  record[107] = 40;
  PutInt16(record, 108, 7);
  record[110] = 24;
  PutInt16(record, 111, 3);
  PutInt16(record, 113, 4);
  PutText(record, 123, 30, "From USERS.SYS");
  EXPECT_EQ(dir.Get("users"), users_.substr(0, 400) + record);
}

TEST_F(UsersSysTest, VersionNamesTheForm) {
  struct Case {
    int version;
    size_t stored, written;
    const char* alias;
  };
  for (auto [version, stored, written, alias] :
       {Case{1499, 258, 258, ""}, Case{1500, 285, 285, "JR"}, Case{1530, 258, 285, ""}}) {
    door.caller = {};
    door.caller.DropFilePath = "USERS.SYS";
    Read(UsersSysRecord({.version = version}, stored));
    EXPECT_EQ(door.caller.Alias, alias) << version;
    EXPECT_EQ(door.caller.UserName, "JANE ROE") << version;
    WriteUsersSys(door);
    std::string back = dir.Get("users.sys");
    ASSERT_EQ(back.size(), written) << version;
    // The comparison stops before byte 39, which the write itself sets to 1.
    EXPECT_EQ(back.substr(0, 39), UsersSysRecord({.version = version}, 39)) << version;
  }
}

// The user-file fields this kind takes from USERS.SYS (security, times on,
// page length, uploads, downloads, city, phones, comment) were never read
// without a whole USERS.SYS record: the caller's user record stays as the
// BBS wrote it, and a cut USERS.SYS is not grown.
TEST_F(UsersSysTest, WithoutAWholeUsersSysTheUserRecordStaysAsItWas) {
  struct Case {
    const char* name;
    std::function<void()> put;
  };
  const std::string cut = UsersSysRecord({}, 285).substr(0, 150);
  for (const Case& c : std::vector<Case>{
           {"missing", [] {}},
           {"a_directory", [] { std::filesystem::create_directory("users.sys"); }},
           {"cut_short", [&] { dir.Put("users.sys", cut); }},
       }) {
    // Clears the file or directory of the case before. The bare name works because the test's
    // directory is the current one.
    std::filesystem::remove_all("users.sys");
    c.put();
    door.caller = {};
    door.caller.DropFilePath = "USERS.SYS";
    ReadUsersSys(door);
    // Time left belongs to PCBOARD.SYS, so changing it gives the writer something to store without
    // a reason to touch the user record.
    door.caller.TimeLeft = 30;
    WriteUsersSys(door);
    EXPECT_EQ(dir.Get("users"), users_) << c.name;
    if (std::string(c.name) == "cut_short") {
      EXPECT_EQ(dir.Get("users.sys"), cut);
    }
  }
}

TEST_F(UsersSysTest, WithoutUsersSysTheCallerIsTheOnePcboardSysNames) {
  ReadUsersSys(door);
  EXPECT_EQ(door.caller.UserName, "JOHN DOE");
  // Writing must not create a USERS.SYS that the BBS did not supply.
  WriteUsersSys(door);
  EXPECT_FALSE(dir.Has("users.sys"));
  EXPECT_FALSE(dir.Has("USERS.SYS"));
}

TEST_F(UsersSysTest, APcboardSysCutShortOrMissingIsRefusedWithItsMessage) {
  dir.Put("users.sys", UsersSysRecord({}, 285));
  for (bool missing : {false, true}) {
    if (missing)
      std::remove((dir.path() + "/pcboard.sys").c_str());
    else
      dir.Put("pcboard.sys", PcboardSysRecord({}).substr(0, 127));
    // One byte short of 128 is enough to be refused here, although the plain PCBOARD.SYS reader
    // accepts a cut file and takes the lost fields as empty. The code tells the two cases apart;
    // the message is the same.
    try {
      ReadUsersSys(door);
      ADD_FAILURE() << missing;
    } catch (const StartRefusal& refusal) {
      EXPECT_EQ(refusal.message, "Error reading PCBOARD.SYS") << missing;
      EXPECT_EQ(refusal.code, missing ? kFileNotFound : kInputPastEnd) << missing;
      EXPECT_NE(refusal.reason.find("PCBOARD.SYS beside the USERS.SYS"), std::string::npos)
          << refusal.reason;
      EXPECT_NE(refusal.reason.find(dir.path()), std::string::npos) << refusal.reason;
    }
  }
  EXPECT_EQ(tp.screen.beeps(), 0) << "the reader draws nothing";
  EXPECT_FALSE(dir.Has("HTCHWK.ERR")) << "not the error trap";
}

TEST(DayNumberTest, DaysSince1900InPcboardsArithmetic) {
  struct Case {
    const char* yymmdd;
    uint16_t day;
  };
  for (auto [yymmdd, day] :
       {Case{"950315", 34772}, Case{"940101", 34334}, Case{"941231", 34333 + 334 + 31},
        Case{"800101", 29221}, Case{"991231", 36159 + 334 + 31},
        // Years below 80 are this century's.
        Case{"050101", 38352}, Case{"000000", 0}, Case{"", 0}, Case{"      ", 0}}) {
    EXPECT_EQ(DayNumberOfYyMmDd(yymmdd), day) << yymmdd;
  }
  EXPECT_EQ(DayNumber(1995, 13, 1), 34698 + 1) << "a month outside 1..12 adds nothing";
}

}  // namespace
}  // namespace knowloft::testing
