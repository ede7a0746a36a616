// Start-up with each kind of drop file, named in the configuration file the
// way a BBS's door set-up names it (a node directory from %PCBNODE%, upper
// case) and stored the way a Linux BBS leaves it (lower case, LF ends).
#include "door/drop_file_choice.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "door/startup.h"
#include "dropfiles/drop_file_writer.h"
#include "platform/failure.h"
#include "support/door_sys_fixture.h"
#include "support/drop_file_fixtures.h"
#include "support/pcboard_fixture.h"
#include "support/test_platform.h"

namespace knowloft::testing {
namespace {

// One row of the table behind the parameterized test: the files a BBS would leave for one kind of
// drop file, and the call that must come out of them.
struct KindCase {
  const char* name;
  const char* config_line;  // line 1 of the door configuration file
  // Files of the node directory: name on disk and contents.
  std::vector<std::pair<std::string, std::string>> files;
  int16_t kind;
  const char* user_name;
  int port;  // the port opened; 0 for a call at the console
};

std::string Lf(const std::vector<std::string>& lines) { return JoinLinesLf(lines); }

std::vector<KindCase> KindCases() {
  const std::string pcboard_sys = PcboardSysRecord({.user_record = 1});
  const std::string pcboard_dat = PcboardDat("node3/users");
  const std::string users = UserRecord({});
  return {
      {"pcboard_sys",
       "%PCBNODE%/pcboard.sys",
       {{"pcboard.sys", pcboard_sys}, {"pcboard.dat", pcboard_dat}, {"users", users}},
       kPcboardSys,
       "JOHN DOE",
       2},
      {"users_sys",
       "%PCBNODE%/users.sys",
       {{"users.sys", UsersSysRecord({}, 285)},
        {"pcboard.sys", pcboard_sys},
        {"pcboard.dat", pcboard_dat},
        {"users", users}},
       kUsersSys,
       "JANE ROE",
       2},
      {"door_sys",
       "%PCBNODE%/door.sys",
       {{"door.sys", Lf(DoorSysLines())}},
       kDoorSys,
       "JOHN DOE",
       2},
      {"callinfo_bbs",
       "%PCBNODE%/callinfo.bbs",
       {{"callinfo.bbs", Lf(CallInfoLines())}},
       kCallInfoBbs,
       "JOHN DOE",
       2},
      {"dorinfo3_def",
       "%PCBNODE%/dorinfo3.def",
       {{"dorinfo3.def", Lf(DorInfoLines())}},
       kDorInfoDef,
       "JOHN DOE",
       2},
      {"sfdoors_dat",
       "%PCBNODE%/sfdoors.dat",
       {{"sfdoors.dat", Lf(SfDoorsLines())}},
       kSfDoorsDat,
       "JOHN DOE",
       2},
      {"userinfo_dat",
       "%PCBNODE%/userinfo.dat",
       {{"userinfo.dat", Lf(UserInfoLines())}, {"door.sys", Lf(DoorSysLines())}},
       kUserInfoDat,
       "JOHN DOE",
       2},
      {"gtuser_bbs",
       "%PCBNODE%/gtuser.bbs",
       {{"gtuser.bbs", std::string(kGtUserLine) + "\n"}},
       kGtUserBbs,
       "JOHN DOE",
       4},
      {"tribbs_sys",
       "%PCBNODE%/tribbs.sys",
       {{"tribbs.sys", Lf(TriBbsLines())}},
       kTriBbsSys,
       "JOHN DOE",
       2},
      {"door32_sys",
       "%PCBNODE%/door32.sys",
       {{"door32.sys", Lf(Door32Lines())}},
       kDoor32Sys,
       "ZAPHOD",
       1},
      {"chain_txt",
       "%PCBNODE%/chain.txt",
       {{"chain.txt", Lf(ChainLines())}},
       kChainTxt,
       "ZAPHOD",
       2},
  };
}

// Holds a game directory, a test platform and a door that has not started yet. A test writes the
// configuration and the node files first and calls Start() last, because the start-up reads them.
class DropFileChoiceTest : public ::testing::TestWithParam<KindCase> {
 protected:
  DropFileChoiceTest() { door.program = {"KNOWLOFT ", "Version 1.0B", "KNLFT1"}; }
  void PutConfig(const std::vector<std::string>& lines) { dir.Put("know.cfg", JoinLines(lines)); }
  // The node directory is made on the first call; create_directories accepts one that is already
  // there, so a test can put several files in turn.
  void PutNodeFile(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(dir.path() + "/node3");
    dir.Put("node3/" + name, bytes);
  }
  // Sets PCBNODE before the start-up so that "%PCBNODE%/userinfo.dat" in the configuration becomes
  // "node3/userinfo.dat", the place PutNodeFile writes to.
  void Start() {
    tp.env.values["PCBNODE"] = "node3";
    door.state.CommandTail = "know.cfg";
    DoorStartup(door);
  }

  TempGameDir dir;
  // Must stay declared before the door, which is built from tp.platform: members are constructed
  // in this order and destroyed in reverse.
  TestPlatform tp;
  Door door{tp.platform};
};

TEST_P(DropFileChoiceTest, EachKindStartsTheCallOfItsCaller) {
  const KindCase& p = GetParam();
  PutConfig({p.config_line, "Test BBS", "Sam", "Sysop", "4", "3"});
  for (const auto& [name, bytes] : p.files) PutNodeFile(name, bytes);
  Start();
  EXPECT_EQ(door.caller.DropFileType, p.kind);
  EXPECT_EQ(door.caller.UserName, p.user_name);
  EXPECT_EQ(door.caller.LocalMode, p.port == 0 ? 1 : 0);
  EXPECT_EQ(tp.link.opens, p.port == 0 ? 0 : 1);
  EXPECT_EQ(tp.ports.last_port, p.port);
  // The error trap writes this file, so its absence shows that no run-time error was trapped on
  // the way; its text is printed if it does exist.
  EXPECT_FALSE(dir.Has("HTCHWK.ERR")) << dir.Get("HTCHWK.ERR");
}

// The row's name becomes part of the test's name, so it has to be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Startup, DropFileChoiceTest, ::testing::ValuesIn(KindCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A suite of its own for starts that don't come from the table. Its tests run once, without a
// parameter, and must not call GetParam().
class DropFileStartTest : public DropFileChoiceTest {};

TEST_F(DropFileStartTest, UserInfoTakesThePlaceOfTheDoorSysBesideIt) {
  std::vector<std::string> user_info = UserInfoLines();
  user_info[1] = "LOCAL";
  PutConfig({"%PCBNODE%/userinfo.dat", "Test BBS", "Sam", "Sysop"});
  PutNodeFile("userinfo.dat", Lf(user_info));
  PutNodeFile("door.sys", Lf(DoorSysLines()));
  Start();
  EXPECT_EQ(door.caller.DropFilePath, "node3/userinfo.dat");
  EXPECT_EQ(door.caller.City, "SPRINGFIELD, IL") << "DOOR.SYS gives what USERINFO.DAT lacks";
  EXPECT_EQ(door.caller.LocalMode, 1) << "a valid port in DOOR.SYS, a LOCAL speed in USERINFO.DAT";
  EXPECT_EQ(tp.link.opens, 0);
}

TEST_F(DropFileStartTest, UserInfoWithASpeedAfterACom0DoorSysIsAConsoleCall) {
  std::vector<std::string> door_sys = DoorSysLines();
  // USERINFO.DAT keeps a modem speed here, so the port alone has to turn the call into a console
  // call. The speed is then replaced too: BaudRate ends as "LOCAL".
  door_sys[0] = "COM0:";
  PutConfig({"%PCBNODE%/userinfo.dat", "Test BBS", "Sam", "Sysop"});
  PutNodeFile("userinfo.dat", Lf(UserInfoLines()));
  PutNodeFile("door.sys", Lf(door_sys));
  Start();
  EXPECT_EQ(door.caller.LocalMode, 1);
  EXPECT_EQ(door.caller.BaudRate, "LOCAL");
  EXPECT_EQ(tp.link.opens, 0) << "no port 0 (/dev/ttyS-1) to open";
}

TEST_F(DropFileStartTest, UserInfoWithoutItsDoorSysIsRefusedAtTheDoorSys) {
  PutConfig({"%PCBNODE%/userinfo.dat", "Test BBS", "Sam", "Sysop"});
  PutNodeFile("userinfo.dat", Lf(UserInfoLines()));
  try {
    Start();
    ADD_FAILURE() << "the start goes on without a DOOR.SYS";
  } catch (const ProgramEnd& end) {
    // A refused start leaves by ProgramEnd with its own exit code. It does not pass through the
    // error trap, which is why HTCHWK.ERR must be absent below.
    EXPECT_EQ(end.exit_code, kExitStartRefused);
  }
  ASSERT_FALSE(tp.log.entries.empty());
  // The log gives the full path of the file that was looked for, so the sysop can see which
  // directory lacks it.
  EXPECT_NE(tp.log.entries.back().message.find(dir.path() + "/node3/DOOR.SYS"), std::string::npos)
      << tp.log.entries.back().message;
  EXPECT_FALSE(dir.Has("HTCHWK.ERR"));
}

// A port or node that is absent or below 1 becomes 1. With only "2" added the call gets port 2 and
// node 1; "0" and "-2" give port 1 and node 1.
TEST_F(DropFileStartTest, GtUserTakesPortAndNodeFromTheConfiguration) {
  struct Case {
    std::vector<std::string> extra_lines;
    int port, node;
  };
  for (const Case& c :
       {Case{{"4", "3"}, 4, 3}, Case{{"2"}, 2, 1}, Case{{}, 1, 1}, Case{{"0", "-2"}, 1, 1}}) {
    // Each case starts a door of its own in a new directory, so no port or node from the case
    // before can pass for a default.
    TempGameDir fresh;
    TestPlatform platform;
    Door d(platform.platform);
    std::vector<std::string> config = {"gtuser.bbs", "Test BBS", "Sam", "Sysop"};
    config.insert(config.end(), c.extra_lines.begin(), c.extra_lines.end());
    fresh.Put("know.cfg", JoinLines(config));
    fresh.Put("gtuser.bbs", std::string(kGtUserLine) + "\n");
    d.state.CommandTail = "know.cfg";
    DoorStartup(d);
    EXPECT_EQ(d.caller.ComPort, c.port) << c.extra_lines.size();
    EXPECT_EQ(d.caller.NodeNumber, c.node) << c.extra_lines.size();
    EXPECT_EQ(platform.ports.last_port, c.port);
  }
}

// The first two lines of DOOR32.SYS choose the endpoint: type 2 with handle 5 gives "fd:5", type 1
// with handle 4 gives "/dev/fd/4", and type 0, or type 2 with handle -1, gives "stdio".
TEST_F(DropFileStartTest, Door32NamesTheCallersEndpoint) {
  struct Case {
    const char* comm_type;
    const char* handle;
    const char* variable;  // KNOWLOFT_COM1; null: unset
    const char* named;
    bool terminal_to_caller;
  };
  // The last two cases set KNOWLOFT_COM1 against the drop file. The name taken from the file is
  // still recorded, but the variable decides who has the terminal: "telnet:3" keeps it from the
  // caller although the file says stdio, and "stdio" hands it over although the file says fd:5.
  for (const Case& c :
       {Case{"2", "5", nullptr, "fd:5", false}, Case{"0", "-1", nullptr, "stdio", true},
        Case{"2", "-1", nullptr, "stdio", true}, Case{"1", "4", nullptr, "/dev/fd/4", false},
        Case{"0", "-1", "telnet:3", "stdio", false}, Case{"2", "5", "stdio", "fd:5", true}}) {
    TempGameDir fresh;
    TestPlatform platform;
    Door d(platform.platform);
    std::vector<std::string> lines = Door32Lines();
    lines[0] = c.comm_type;
    lines[1] = c.handle;
    fresh.Put("know.cfg", JoinLines({"door32.sys", "Test BBS", "Sam", "Sysop"}));
    fresh.Put("door32.sys", Lf(lines));
    if (c.variable) platform.env.values["KNOWLOFT_COM1"] = c.variable;
    d.state.CommandTail = "know.cfg";
    DoorStartup(d);
    EXPECT_EQ(platform.ports.named[1], c.named) << c.comm_type << " " << c.handle;
    EXPECT_EQ(platform.console.given_to_caller, c.terminal_to_caller)
        << c.comm_type << " " << c.handle << " " << (c.variable ? c.variable : "");
    // The log has to learn of the hand-over as well, and in the same cases as the console.
    EXPECT_EQ(platform.log.caller_took_terminal, c.terminal_to_caller);
    EXPECT_EQ(platform.ports.last_port, 1);
  }
}

// A start with one drop file named `file` holding `lines`, the door
// configuration's line 2 `bbs_name` and KNOWLOFT_NAME `setting` (null:
// unset); the exit code when the start was refused, else -1.
struct NamedStart {
  TempGameDir dir;
  TestPlatform tp;
  Door door{tp.platform};
  int refused = -1;

  // The whole start runs in the constructor, so a test only reads the members afterwards.
  // ProgramEnd is the one exception caught; any other still reaches the test.
  NamedStart(const std::string& file, const std::vector<std::string>& lines, const char* setting,
             const std::string& bbs_name = "Test BBS") {
    dir.Put("know.cfg", JoinLines({file, bbs_name, "Sam", "Sysop"}));
    dir.Put(file, Lf(lines));
    if (setting) tp.env.values["KNOWLOFT_NAME"] = setting;
    door.state.CommandTail = "know.cfg";
    try {
      DoorStartup(door);
    } catch (const ProgramEnd& end) {
      refused = end.exit_code;
    }
  }
};

// Counts lines from 1 as the drop file's description does, so n = 36 changes lines[35]. The list
// is taken by value and the caller's stays as it was; n must lie between 1 and the number of
// lines.
std::vector<std::string> WithLine(std::vector<std::string> lines, int n, const char* text) {
  lines[n - 1] = text;
  return lines;
}

// One BBS user is one player whichever drop file the BBS writes for the
// door: the setting picks the same field from every kind that has both.
TEST(CallerNameChoice, TheSettingPicksTheSameNameFromEveryKindThatCarriesBoth) {
  struct Case {
    const char* file;
    std::vector<std::string> lines;
    const char* setting;
    const char* player;
  };
  // Without a setting the kinds differ: DOOR.SYS gives JOHN DOE, DOOR32.SYS and CHAIN.TXT give
  // ZAPHOD. " Real " shows that case and outer spaces don't count, and DORINFO1.DEF that "alias"
  // changes nothing for a kind without one.
  const Case cases[] = {
      {"door.sys", DoorSysLines(), nullptr, "JOHN DOE"},
      {"door.sys", DoorSysLines(), "alias", "JD"},
      {"door.sys", DoorSysLines(), "real", "JOHN DOE"},
      {"door.sys", WithLine(DoorSysLines(), 36, ""), "alias", "JOHN DOE"},
      {"door32.sys", Door32Lines(), nullptr, "ZAPHOD"},
      {"door32.sys", Door32Lines(), "", "ZAPHOD"},
      {"door32.sys", Door32Lines(), " Real ", "John Doe"},
      {"door32.sys", Door32Lines(), "alias", "ZAPHOD"},
      {"door32.sys", WithLine(Door32Lines(), 6, ""), "real", "ZAPHOD"},
      {"chain.txt", ChainLines(), nullptr, "ZAPHOD"},
      {"chain.txt", ChainLines(), "real", "John Doe"},
      {"dorinfo1.def", DorInfoLines(), "alias", "JOHN DOE"},
  };
  for (const Case& c : cases) {
    NamedStart start(c.file, c.lines, c.setting);
    const std::string label = std::string(c.file) + " " + (c.setting ? c.setting : "unset");
    EXPECT_EQ(start.refused, -1) << label;
    EXPECT_EQ(start.door.caller.UserName, c.player) << label;
  }
}

// The BBS keeps its own name line whichever name the caller played under.
TEST(CallerNameChoice, TheBbsGetsItsOwnNameLineBack) {
  NamedStart door_sys("door.sys", DoorSysLines(), "alias");
  ASSERT_EQ(door_sys.door.caller.UserName, "JD");
  ASSERT_TRUE(WriteDropFile(door_sys.door));
  EXPECT_EQ(SplitCrLf(door_sys.dir.Get("door.sys"))[9], "JOHN DOE");

  // NamedStart writes a single drop file and USERINFO.DAT also needs its DOOR.SYS, so this start
  // is spelled out.
  TempGameDir wildcat;
  TestPlatform tp;
  Door door(tp.platform);
  wildcat.Put("know.cfg", JoinLines({"userinfo.dat", "Test BBS", "Sam", "Sysop"}));
  wildcat.Put("userinfo.dat", Lf(UserInfoLines()));
  wildcat.Put("door.sys", Lf(DoorSysLines()));
  tp.env.values["KNOWLOFT_NAME"] = "alias";
  door.state.CommandTail = "know.cfg";
  DoorStartup(door);
  ASSERT_EQ(door.caller.UserName, "JD");
  ASSERT_TRUE(WriteDropFile(door));
  EXPECT_EQ(SplitCrLf(wildcat.Get("userinfo.dat"))[0], "JOHN DOE");
}

// "handle" is neither "alias" nor "real". The start stops instead of falling back to a default
// name, and the log names the variable to correct.
TEST(CallerNameChoice, AnUnknownSettingRefusesTheStart) {
  NamedStart start("door32.sys", Door32Lines(), "handle");
  EXPECT_EQ(start.refused, kExitStartRefused);
  ASSERT_FALSE(start.tp.log.entries.empty());
  EXPECT_NE(start.tp.log.entries.back().message.find("KNOWLOFT_NAME"), std::string::npos)
      << start.tp.log.entries.back().message;
}

// The configuration's BBS name is the sysop's word; left empty (as
// knowloft-node leaves it without a name), the drop file's name serves.
TEST(BbsNameChoice, AnEmptyConfiguredNameIsTheOneTheDropFileCarries) {
  struct Case {
    const char* file;
    std::vector<std::string> lines;
    const char* configured;
    const char* shown;
  };
  const Case cases[] = {
      {"door32.sys", Door32Lines(), "", "Mystic BBS 1.12 A47"},
      {"door32.sys", Door32Lines(), "My Fine BBS", "My Fine BBS"},
      {"chain.txt", ChainLines(), "", "Heart of Gold BBS"},
      {"door32.sys", WithLine(Door32Lines(), 4, ""), "", "Knowloft BBS"},
      {"door.sys", DoorSysLines(), "", "Knowloft BBS"},
  };
  for (const Case& c : cases) {
    NamedStart start(c.file, c.lines, nullptr, c.configured);
    EXPECT_EQ(start.door.caller.BbsName, c.shown) << c.file << " '" << c.configured << "'";
  }
}

// A file of none of the kinds is a described one only when a description
// in the game directory names it; the kinds come first.
TEST_F(DropFileStartTest, ADescriptionMakesAnyFileOneTheDoorStartsWith) {
  PutConfig({"%PCBNODE%/doorinfo.txt", "Test BBS", "Sam", "Sysop"});
  PutNodeFile("doorinfo.txt", "Sam Spade\n25\n");
  // Has to be asked before board.drop exists; the same name is accepted by Start() once the
  // description is there.
  EXPECT_EQ(ChooseDropFile("node3/doorinfo.txt"), nullptr);
  dir.Put("board.drop", "file DOORINFO.TXT\nname\nminutes\n");
  dir.Put("door.drop", "file DOOR.SYS\nname\nminutes\n");
  // No DOOR.SYS lies in the node directory, so the kind is chosen by the name alone, and door.drop
  // does not take it over.
  EXPECT_EQ(ChooseDropFile("node3/DOOR.SYS")->kind, kDoorSys);
  Start();
  EXPECT_EQ(door.caller.DropFileType, kDescribedDropFile);
  EXPECT_EQ(door.caller.UserName, "Sam Spade");
  // The description's lines after "file" name the drop file's lines in order: "name" takes "Sam
  // Spade" and "minutes" takes 25. It names no port, and port 1 is opened.
  EXPECT_EQ(door.caller.TimeLeftAtStart, 25);
  EXPECT_EQ(tp.ports.last_port, 1);
}

}  // namespace
}  // namespace knowloft::testing
