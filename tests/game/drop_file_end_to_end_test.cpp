// The real binary started by each kind of drop file, as the BBS packages
// that write them leave them (lower-case names in a node directory, LF or
// CR LF ends, the quirks of each): the caller is reached on the endpoint the
// set-up names, plays to the menu and hangs up, and the drop file comes back
// with exactly its own fields changed.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/files.h"
#include "support/door_process.h"
#include "support/door_sys_fixture.h"
#include "support/drop_file_fixtures.h"
#include "support/pcboard_fixture.h"
#include "support/test_platform.h"

namespace knowloft::testing {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// The time left a call of under a minute writes back for 60 minutes.
const std::set<std::string> kSixtyMinutesLeft = {"60", "59"};

std::string NowHoursAndMinutes() {
  std::time_t now = std::time(nullptr);
  char text[6];
  std::strftime(text, sizeof text, "%H:%M", std::localtime(&now));
  return text;
}

struct EndToEndCase {
  const char* name;
  const char* config_line;
  std::function<Files()> files;  // of the node directory
  std::map<std::string, std::string> env;
  DoorProcess::Line line;
  const char* user_name;
  // Checks the node directory after the call, given the files as they were.
  std::function<void(const std::string& node_dir, const Files& before)> check;
};

std::string Before(const Files& files, const std::string& name) {
  for (const auto& [file, bytes] : files)
    if (file == name) return bytes;
  return "";
}

// The written lines are the read ones with CR LF ends, but for the lines
// that carry the call's time (any of the values allowed for each).
void ExpectLinesBack(const std::string& written, std::vector<std::string> read,
                     const std::map<int, std::set<std::string>>& varying) {
  std::vector<std::string> lines = SplitCrLf(written);
  ASSERT_EQ(lines.size(), read.size()) << written;
  for (const auto& [n, allowed] : varying) {
    EXPECT_TRUE(allowed.count(lines[n - 1])) << "line " << n << ": " << lines[n - 1];
    read[n - 1] = lines[n - 1];
  }
  EXPECT_EQ(lines, read);
}

std::function<void(const std::string&, const Files&)> LinesBack(
    const std::string& file, std::vector<std::string> read,
    std::map<int, std::set<std::string>> varying) {
  return [=](const std::string& node, const Files&) {
    ExpectLinesBack(ReadWholeFile(node + "/" + file), read, varying);
  };
}

std::function<void(const std::string&, const Files&)> Unchanged() {
  return [](const std::string& node, const Files& before) {
    for (const auto& [file, bytes] : before)
      EXPECT_EQ(ReadWholeFile(node + "/" + file), bytes) << file;
  };
}

// Every byte as it was but the minutes used (54) and the time left (109).
void ExpectPcboardSysBack(const std::string& written, const std::string& read) {
  ASSERT_EQ(written.size(), read.size());
  EXPECT_TRUE(kSixtyMinutesLeft.count(std::to_string(Int16At(written, 109))));
  std::string expected = read;
  expected.replace(54, 2, written.substr(54, 2));
  expected.replace(109, 2, written.substr(109, 2));
  EXPECT_EQ(written, expected);
}

std::vector<EndToEndCase> Cases() {
  const std::string pcboard_sys = PcboardSysRecord({.user_record = 2}) + std::string(16, '\x01');
  const std::string pcboard_dat = PcboardDat("node3/users");
  const std::string users = UserRecord({.city = "FIRST"}) + UserRecord({});
  const std::map<std::string, std::string> on_com2 = {{"KNOWLOFT_COM2", "fd:3"}};
  std::vector<std::string> dor_info_back = DorInfoLines();
  dor_info_back[10] = " 110";
  return {
      {"pcboard_sys_144_bytes", "%PCBNODE%/pcboard.sys",
       [=] {
         return Files{{"pcboard.sys", pcboard_sys}, {"pcboard.dat", pcboard_dat}, {"users", users}};
       },
       on_com2, DoorProcess::Line::kSocket, "JOHN DOE",
       [](const std::string& node, const Files& before) {
         ExpectPcboardSysBack(ReadWholeFile(node + "/pcboard.sys"), Before(before, "pcboard.sys"));
         EXPECT_EQ(ReadWholeFile(node + "/users"), Before(before, "users"));
       }},
      {"users_sys_1530_in_258_bytes", "%PCBNODE%/users.sys",
       [=] {
         return Files{{"users.sys", UsersSysRecord({}, 258)},
                      {"pcboard.sys", pcboard_sys},
                      {"pcboard.dat", pcboard_dat},
                      {"users", users}};
       },
       on_com2, DoorProcess::Line::kSocket, "JANE ROE",
       [](const std::string& node, const Files& before) {
         ExpectPcboardSysBack(ReadWholeFile(node + "/pcboard.sys"), Before(before, "pcboard.sys"));
         std::string users_sys = ReadWholeFile(node + "/users.sys");
         ASSERT_EQ(users_sys.size(), 285u) << "the form version 1530 names";
         EXPECT_EQ(users_sys[39], 1);
         EXPECT_EQ(users_sys.substr(40, 94), Before(before, "users.sys").substr(40, 94));
       }},
      {"door_sys", "%PCBNODE%/door.sys",
       [] {
         return Files{{"door.sys", JoinLinesLf(DoorSysLines())}};
       },
       on_com2, DoorProcess::Line::kSocket, "JOHN DOE",
       LinesBack("door.sys", DoorSysLines(), {{19, kSixtyMinutesLeft}})},
      {"callinfo_bbs", "%PCBNODE%/callinfo.bbs",
       [] {
         return Files{{"callinfo.bbs", JoinLinesLf(CallInfoLines())}};
       },
       on_com2, DoorProcess::Line::kSocket, "JOHN DOE",
       [](const std::string& node, const Files&) {
         std::vector<std::string> lines = SplitCrLf(ReadWholeFile(node + "/callinfo.bbs"));
         ASSERT_EQ(lines.size(), 36u);
         std::vector<std::string> read = CallInfoLines();
         EXPECT_TRUE(kSixtyMinutesLeft.count(lines[4])) << lines[4];
         read[4] = lines[4];
         read[8] = lines[8];  // minutes since the logon of line 11, by the real clock
         EXPECT_EQ(lines, read);
       }},
      {"dorinfo3_def", "%PCBNODE%/dorinfo3.def",
       [] {
         return Files{{"dorinfo3.def", JoinLinesLf(DorInfoLines())}};
       },
       on_com2, DoorProcess::Line::kSocket, "JOHN DOE",
       LinesBack("dorinfo3.def", dor_info_back, {{12, {" 60", " 59"}}})},
      {"sfdoors_dat", "%PCBNODE%/sfdoors.dat",
       [] {
         return Files{{"sfdoors.dat", JoinLines(SfDoorsLines())}};
       },
       on_com2, DoorProcess::Line::kSocket, "JOHN DOE",
       LinesBack("sfdoors.dat", SfDoorsLines(), {{7, kSixtyMinutesLeft}})},
      {"userinfo_dat", "%PCBNODE%/userinfo.dat",
       [] {
         return Files{{"userinfo.dat", JoinLinesLf(UserInfoLines())},
                      {"door.sys", JoinLinesLf(DoorSysLines())}};
       },
       on_com2, DoorProcess::Line::kSocket, "JOHN DOE",
       [](const std::string& node, const Files& before) {
         ExpectLinesBack(ReadWholeFile(node + "/userinfo.dat"), UserInfoLines(),
                         {{8, kSixtyMinutesLeft}});
         EXPECT_EQ(ReadWholeFile(node + "/door.sys"), Before(before, "door.sys"));
       }},
      {"gtuser_bbs",
       "%PCBNODE%/gtuser.bbs",
       [] {
         return Files{{"gtuser.bbs", "A17 JOHN DOE x 2400,14400 ANSI 03-14-94 60 90 " +
                                         NowHoursAndMinutes() + "\r\n"}};
       },
       {{"KNOWLOFT_COM4", "fd:3"}},
       DoorProcess::Line::kSocket,
       "JOHN DOE",
       Unchanged()},
      // Every line the BBS wrote goes back, and a DOS end-of-file byte
      // ends the file as it did.
      {"tribbs_sys_synchronet_19_lines", "%PCBNODE%/tribbs.sys",
       [] {
         std::vector<std::string> lines = TriBbsLines();
         lines.push_back("JD");
         return Files{{"tribbs.sys", JoinLinesLf(lines)}};
       },
       on_com2, DoorProcess::Line::kSocket, "JOHN DOE",
       [](const std::string& node, const Files&) {
         std::vector<std::string> lines = TriBbsLines();
         lines.push_back("JD");
         ExpectLinesBack(ReadWholeFile(node + "/tribbs.sys"), lines, {{7, kSixtyMinutesLeft}});
       }},
      {"door_sys_31_lines_and_ctrl_z", "%PCBNODE%/door.sys",
       [] {
         std::vector<std::string> lines = DoorSysLines();
         lines.resize(31);
         return Files{{"door.sys", JoinLines(lines) + "\x1a"}};
       },
       on_com2, DoorProcess::Line::kSocket, "JOHN DOE",
       [](const std::string& node, const Files&) {
         std::string written = ReadWholeFile(node + "/door.sys");
         ASSERT_TRUE(written.ends_with("\r\n\x1a")) << written;
         written.pop_back();
         std::vector<std::string> lines = DoorSysLines();
         lines.resize(32);
         lines[31] = "";  // the 32 lines a DOOR.SYS always has
         ExpectLinesBack(written, lines, {{19, kSixtyMinutesLeft}});
       }},
      // The file the configuration names wins over a stale one of another
      // letter case, which stays as it was.
      {"door_sys_beside_a_stale_upper_case_one", "%PCBNODE%/door.sys",
       [] {
         std::vector<std::string> stale = DoorSysLines();
         stale[9] = "STALE CALLER";
         return Files{{"DOOR.SYS", JoinLines(stale)}, {"door.sys", JoinLinesLf(DoorSysLines())}};
       },
       on_com2, DoorProcess::Line::kSocket, "JOHN DOE",
       [](const std::string& node, const Files& before) {
         ExpectLinesBack(ReadWholeFile(node + "/door.sys"), DoorSysLines(),
                         {{19, kSixtyMinutesLeft}});
         EXPECT_EQ(ReadWholeFile(node + "/DOOR.SYS"), Before(before, "DOOR.SYS"));
       }},
      {"tribbs_sys", "%PCBNODE%/tribbs.sys",
       [] {
         return Files{{"tribbs.sys", JoinLinesLf(TriBbsLines())}};
       },
       on_com2, DoorProcess::Line::kSocket, "JOHN DOE",
       LinesBack("tribbs.sys", TriBbsLines(), {{7, kSixtyMinutesLeft}})},
      {"door32_sys_socket",
       "%PCBNODE%/door32.sys",
       [] {
         std::vector<std::string> lines = Door32Lines();
         lines[1] = "3";
         return Files{{"door32.sys", JoinLinesLf(lines)}};
       },
       {},
       DoorProcess::Line::kSocket,
       "ZAPHOD",
       Unchanged()},
      {"door32_sys_serial_line",
       "%PCBNODE%/door32.sys",
       [] {
         std::vector<std::string> lines = Door32Lines();
         lines[0] = "1";
         lines[1] = "3";
         return Files{{"door32.sys", JoinLines(lines)}};
       },
       {},
       DoorProcess::Line::kTerminalDescriptor,
       "ZAPHOD",
       Unchanged()},
  };
}

class DropFileEndToEndTest : public ::testing::TestWithParam<EndToEndCase> {
 protected:
  DropFileEndToEndTest() {
    PutGameFiles(KNOWLOFT_DATA_DIR, dir.path());
    std::filesystem::create_directory(node_dir());
  }
  std::string node_dir() const { return dir.path() + "/node3"; }

  TempGameDir dir;
};

TEST_P(DropFileEndToEndTest, CallerPlaysAndTheDropFileComesBack) {
  const EndToEndCase& p = GetParam();
  const Files before = p.files();
  for (const auto& [name, bytes] : before) dir.Put("node3/" + name, bytes);
  dir.Put("door.cfg", std::string(p.config_line) + "\r\nTest BBS\r\nSam\r\nSysop\r\n4\r\n3\r\n");
  std::map<std::string, std::string> env = p.env;
  env["PCBNODE"] = "node3";
  env["TERM"] = "dumb";
  DoorProcess caller(KNOWLOFT_BINARY, {"door.cfg"}, dir.path(), env, p.line);
  ASSERT_TRUE(PlayToTheMenu(caller));
  caller.HangUp();
  EXPECT_EQ(caller.Wait(), 0);
  EXPECT_FALSE(dir.Has("HTCHWK.ERR")) << dir.Get("HTCHWK.ERR");
  EXPECT_NE(dir.Get("KNOWLF.LOG").find("\r\n" + std::string(p.user_name) + " "), std::string::npos)
      << dir.Get("KNOWLF.LOG");
  p.check(node_dir(), before);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, DropFileEndToEndTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A BBS that runs the door on a pseudo-terminal of its own writes comm type 0
// and handle -1: the caller is on the door's stdio, and the sysop's screen
// is never drawn there, whatever terminal type is set.
TEST(Door32EndToEndTest, CallerOnTheDoorsOwnTerminalGetsNothingOfTheSysopsScreen) {
  TempGameDir dir;
  PutGameFiles(KNOWLOFT_DATA_DIR, dir.path());
  std::vector<std::string> lines = Door32Lines();
  lines[0] = "0";
  lines[1] = "-1";
  dir.Put("door32.sys", JoinLinesLf(lines));
  dir.Put("door.cfg", "door32.sys\r\nTest BBS\r\nSam\r\nSysop\r\n");
  DoorProcess caller(KNOWLOFT_BINARY, {"door.cfg"}, dir.path(), {{"TERM", "xterm"}},
                     DoorProcess::Line::kTerminal);
  ASSERT_TRUE(caller.WaitFor("\x1b[6n"));
  caller.Send("\x1b[12;40R");
  ASSERT_TRUE(caller.WaitFor("Your choice please"));
  caller.Send("Y");  // raw mode: no ENTER needed for the byte to arrive
  ASSERT_TRUE(caller.WaitFor("Y\x1b[0m", 5)) << caller.received();
  caller.Send("\r");
  ASSERT_TRUE(caller.WaitFor("to Continue"));
  caller.HangUp();
  EXPECT_EQ(caller.Wait(), 0);
  EXPECT_EQ(caller.received().find("\x1b[?1049h"), std::string::npos)
      << "the sysop's console took the caller's terminal";
  EXPECT_EQ(caller.received().find("Time Left"), std::string::npos) << "status rows drawn";
  EXPECT_NE(dir.Get("KNOWLF.LOG").find("ZAPHOD"), std::string::npos);
}

// Started through knowloft-node, the goodbye names the board the drop file
// names unless the wrapper is given a name: a board's callers are not sent
// back to a board of the wrapper's invention.
TEST(NodeWrapperEndToEndTest, TheGoodbyeNamesTheBoardTheDropFileOrTheWrapperNames) {
  struct Case {
    std::vector<std::string> options;
    std::map<std::string, std::string> env;
    const char* board;  // in "Please wait while <board> reloads."
  };
  const Case cases[] = {
      {{}, {}, "Mystic BBS 1.12 A47"},
      {{"-b", "My Fine BBS"}, {{"KNOWLOFT_BBS_NAME", "Not This One"}}, "My Fine BBS"},
      {{}, {{"KNOWLOFT_BBS_NAME", "Env Named BBS"}}, "Env Named BBS"},
  };
  for (const Case& c : cases) {
    TempGameDir dir;
    PutGameFiles(KNOWLOFT_DATA_DIR, dir.path());
    std::vector<std::string> lines = Door32Lines();
    lines[1] = "3";  // the caller's socket, plain bytes
    dir.Put("door32.sys", JoinLinesLf(lines));
    std::vector<std::string> args = {"-g", dir.path()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"1", dir.path() + "/door32.sys"});
    std::map<std::string, std::string> env = c.env;
    env["KNOWLOFT_DOOR"] = KNOWLOFT_BINARY;
    DoorProcess caller(KNOWLOFT_SOURCE_DIR "/scripts/knowloft-node", args, dir.path(), env);
    ASSERT_TRUE(PlayToTheMenu(caller)) << caller.received();
    caller.Send("E\r");
    ASSERT_TRUE(caller.WaitFor("Top Ten List?", 30));
    caller.Send("n");
    ASSERT_TRUE(caller.WaitFor("Please wait while"));
    EXPECT_TRUE(caller.WaitFor(c.board, 5)) << c.board;
    EXPECT_TRUE(caller.WaitFor("reloads."));
    EXPECT_EQ(caller.Wait(), 0);
  }
}

}  // namespace
}  // namespace knowloft::testing
