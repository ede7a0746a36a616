/*
 * Runs DoorStartup against a temporary game directory and a simulated platform, from the command
 * tail to an open port or a refused start. A test writes the configuration file, whose first line
 * names the drop file, then the drop file itself, and starts the door with a tail. A start that
 * succeeds is judged by the caller record, the door state and the port; one that fails throws
 * ProgramEnd and is judged by its exit code, the local screen and the logs. Files, environment and
 * port availability have to be set up before the start, since it reads them.
 */
#include "door/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "display/attributes.h"
#include "display/end_reason.h"
#include "door/command_tail.h"
#include "door/exit.h"
#include "dropfiles/door_sys.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "serial/com.h"
#include "support/caller_terminal.h"
#include "support/door_sys_fixture.h"
#include "support/pcboard_fixture.h"
#include "support/test_platform.h"

namespace knowloft::testing {
namespace {

// Unlike the fixtures that begin with a caller already connected, this one leaves the door
// untouched, so whatever a test finds in the record was put there by start-up.
class StartupTest : public ::testing::Test {
 protected:
  StartupTest() { door.program = {"KNOWLOFT ", "Version 1.0B", "KNLFT1"}; }

  // The four lines are the drop file's path, the BBS name and the sysop's first and last name. The
  // stray blanks are deliberate: start-up has to trim them to arrive at "Test BBS" and "Sam
  // Sysop".
  void PutConfig(const std::string& drop_file_line, const std::string& path = "KNOW.CFG") {
    MakeDirectoriesFor(path);
    dir.Put(path, JoinLines({drop_file_line, "  Test BBS ", " Sam", "Sysop "}));
  }
  void PutDoorSys(const std::string& path = "door.sys",
                  std::vector<std::string> lines = DoorSysLines()) {
    MakeDirectoriesFor(path);
    dir.Put(path, JoinLinesLf(lines));
  }
  void MakeDirectoriesFor(const std::string& path) {
    // For a bare file name the parent is the game directory itself, which already exists;
    // create_directories accepts that without an error.
    std::filesystem::create_directories((std::filesystem::path(dir.path()) / path).parent_path());
  }
  // A remote caller on COM2 described by DOOR.SYS.
  void PutRemoteCall() {
    PutConfig("door.sys");
    PutDoorSys();
  }
  void Start(const std::string& tail) {
    door.state.CommandTail = tail;
    DoorStartup(door);
  }
  // The exit code start-up ended the program with; -1 when it did not end.
  int StartExpectingEnd(const std::string& tail) {
    door.state.CommandTail = tail;
    // Only ProgramEnd counts as an ordered end. Any other exception passes through and fails the
    // test.
    try {
      DoorStartup(door);
    } catch (const ProgramEnd& end) {
      return end.exit_code;
    }
    ADD_FAILURE() << "start-up went on";
    return -1;
  }
  // The row of the local screen that holds `text`, or 0.
  int LocalRowWith(const std::string& text) const {
    for (int row = 1; row <= LocalScreen::kRows; ++row)
      if (tp.screen.RowText(row).find(text) != std::string::npos) return row;
    return 0;
  }

  // Members are built in this order and destroyed in reverse. The door is given the platform, so
  // tp must come before it and outlive it.
  TempGameDir dir;
  TestPlatform tp;
  Door door{tp.platform};
};

TEST_F(StartupTest, RemoteCallFromDoorSys) {
  PutRemoteCall();
  Start("KNOW.CFG");
  const CallerRecord& c = door.caller;
  EXPECT_EQ(c.DropFileType, kDoorSys);
  EXPECT_EQ(c.DropFilePath, "door.sys") << "as the configuration names it";
  EXPECT_EQ(c.BbsName, "Test BBS");
  EXPECT_EQ(c.SysopName, "Sam Sysop");
  EXPECT_EQ(c.FirstName, "JOHN");
  EXPECT_EQ(c.LocalMode, 0);
  // The test clock stands at 14:30:00, which is minute 870 and second 52200 of the day.
  EXPECT_EQ(c.DoorStartMinute, 14 * 60 + 30);
  EXPECT_EQ(door.state.LastKeyTime, 14 * 3600 + 30 * 60);
  EXPECT_EQ(tp.ports.last_port, 2);
  EXPECT_EQ(tp.link.opens, 1);
  EXPECT_EQ(tp.link.last_flow, kFlowXonXoff | kFlowRtsCts);
  EXPECT_TRUE(door.link.CarrierEventEnabled);
  EXPECT_EQ(tp.link.sent, "") << "nothing reaches the caller before the ANSI question";
  // ASSERT stops the test here if no event was set, so the next line never calls an empty one.
  // That call runs the exit, so it has to stay last.
  ASSERT_TRUE(door.link.CarrierLossEvent);
  EXPECT_THROW(door.link.CarrierLossEvent(), ProgramEnd) << "the event is the carrier-loss exit";
}

// One command tail with the driver and line it must select. The tail's first word is also the path
// at which the configuration file is created.
struct TailCase {
  const char* name;
  const char* tail;
  const char* irq_variable;  // null: unset
  int16_t use_fossil;
  int16_t irq_number;
};

class CommandTailTest : public StartupTest, public ::testing::WithParamInterface<TailCase> {};

TEST_P(CommandTailTest, SwitchesChooseTheDriverAndLine) {
  const TailCase& p = GetParam();
  // Without a blank, find gives npos and substr keeps the whole tail; "KNOW.CFG /5" gives
  // "KNOW.CFG".
  const std::string config_path = std::string(p.tail).substr(0, std::string(p.tail).find(' '));
  PutConfig("door.sys", config_path);
  PutDoorSys();
  if (p.irq_variable) tp.env.values["IRQ"] = p.irq_variable;
  Start(p.tail);
  // The path is kept exactly as typed, lower case included, with the switches cut off.
  EXPECT_EQ(door.state.ConfigPath, config_path);
  EXPECT_EQ(door.state.UseFossil, p.use_fossil);
  EXPECT_EQ(door.state.IrqNumber, p.irq_number);
  // The status holds the signature only when the tail asked for the FOSSIL driver; otherwise it
  // stays 0.
  EXPECT_EQ(door.state.FossilStatus, p.use_fossil ? kFossilSignature : 0);
  EXPECT_EQ(door.caller.DropFileType, kDoorSys);
}

INSTANTIATE_TEST_SUITE_P(
    Startup, CommandTailTest,
    ::testing::Values(TailCase{"path_only", "KNOW.CFG", "9", 0, 0},
                      TailCase{"fossil", "KNOW.CFG /FD", nullptr, 1, 0},
                      TailCase{"fossil_lower_case", "know.cfg /fd", nullptr, 1, 0},
                      TailCase{"uart_line_5", "KNOW.CFG /5", nullptr, 0, 5},
                      TailCase{"uart_line_12", "KNOW.CFG /12", nullptr, 0, 12},
                      TailCase{"line_from_irq", "KNOW.CFG / %IRQ%", "7", 0, 7},
                      TailCase{"star_takes_irq", "KNOW.CFG * %IRQ%", "4", 0, 4},
                      TailCase{"irq_needs_a_switch", "KNOW.CFG %IRQ%", "4", 0, 0},
                      TailCase{"fossil_and_irq", "KNOW.CFG /FD %IRQ%", "3", 1, 3},
                      // On this system "/" also separates directories.
                      TailCase{"slashes_in_path_are_no_switch", "./FDOORS/5/KNOW.CFG", nullptr, 0,
                               0},
                      TailCase{"switch_after_a_path", "./FDOORS/KNOW.CFG /5", nullptr, 0, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, LocalAsAWordOfTheTailStartsAConsoleCall) {
  // No configuration file and no drop file exist: neither is looked for.
  Start("C:\\LOCALBBS\\KNOW.CFG LOCAL /FD");
  // Start-up fills these fields with fixed values and the clock's time, since there is no file to
  // take them from. The path's "LOCALBBS" and the /FD switch do not disturb this.
  const CallerRecord& c = door.caller;
  EXPECT_EQ(c.UserName, "SysOp");
  EXPECT_EQ(c.FirstName, "SysOp");
  EXPECT_EQ(c.TimeLeftAtStart, 999);
  EXPECT_EQ(c.TimesOn, 1);
  EXPECT_EQ(c.BbsName, "Local");
  EXPECT_EQ(c.ComPort, 1);
  EXPECT_EQ(c.NodeNumber, 1);
  EXPECT_EQ(c.LocalMode, 1);
  EXPECT_EQ(c.LocalDisplay, kOn);
  EXPECT_EQ(c.LogonTime, "14:30");
  EXPECT_EQ(c.LogonMinute, 14 * 60 + 30);
  EXPECT_EQ(c.LastCallDate, "031594");
  EXPECT_EQ(c.BaudRate, "LOCAL");
  EXPECT_EQ(c.LockedBaudRate, "LOCAL");
  EXPECT_EQ(c.AnsiMode, kOn);
  EXPECT_EQ(c.ColorEnabled, kOn);
  EXPECT_EQ(c.DropFileType, kNoDropFile);
  // ComPort is 1 even here, but no port is opened, and so no carrier is watched.
  EXPECT_EQ(tp.link.opens, 0);
  EXPECT_FALSE(door.link.CarrierEventEnabled);
  EXPECT_FALSE(dir.Has("HTCHWK.ERR"));
}

// The counterpart of the test above: "local" is only a directory in the path, so the drop file is
// read and the port opened.
TEST_F(StartupTest, LocalInsideTheConfigurationPathIsACallFromTheBbs) {
  PutConfig("door.sys", "usr/local/bbs/KNOW.CFG");
  PutDoorSys();
  Start("usr/local/bbs/KNOW.CFG");
  EXPECT_EQ(door.caller.DropFileType, kDoorSys);
  EXPECT_EQ(door.caller.LocalMode, 0);
  EXPECT_EQ(tp.link.opens, 1);
}

TEST_F(StartupTest, LocalDropFileMakesALocalCallWithoutAPort) {
  std::vector<std::string> lines = DoorSysLines();
  // The first line of DOOR.SYS names the port, and COM0: marks a local call. The tail has no
  // LOCAL, so the drop file alone decides here.
  lines[0] = "COM0:";
  PutConfig("door.sys");
  PutDoorSys("door.sys", lines);
  Start("KNOW.CFG");
  EXPECT_EQ(door.caller.LocalMode, 1);
  EXPECT_EQ(tp.link.opens, 0);
  EXPECT_FALSE(door.link.CarrierEventEnabled);
}

// drop_file_path is both where the drop file is put and what the configured path must expand to.
struct TokenCase {
  const char* name;
  const char* config_line;
  std::map<std::string, std::string> env;
  const char* drop_file_path;
};

class DropPathTokenTest : public StartupTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(DropPathTokenTest, TokensAreExpandedOnceEach) {
  const TokenCase& p = GetParam();
  PutConfig(p.config_line);
  PutDoorSys(p.drop_file_path);
  tp.env.values = p.env;
  Start("KNOW.CFG");
  EXPECT_EQ(door.caller.DropFilePath, p.drop_file_path);
  // The file exists only at the expanded path, so getting its user name proves that this path was
  // opened and not just stored.
  EXPECT_EQ(door.caller.UserName, "JOHN DOE");
}

// Token names match in any case, and an unset variable leaves nothing behind:
// "node%PCBNODE%/door.sys" becomes "node/door.sys". Only the first occurrence of a token is
// replaced, so "%WCNODEID%/%WCNODEID%/door.sys" with 2 becomes "2/%WCNODEID%/door.sys", where the
// second one is a literal directory name.
INSTANTIATE_TEST_SUITE_P(
    Startup, DropPathTokenTest,
    ::testing::Values(
        TokenCase{"node_set", " node%pcbnode%/door.sys ", {{"PCBNODE", "3"}}, "node3/door.sys"},
        TokenCase{"node_unset", "node%PCBNODE%/door.sys", {}, "node/door.sys"},
        TokenCase{"drive_and_dir",
                  "%PCBDRIVE%%PCBDIR%door.sys",
                  {{"PCBDRIVE", "./"}, {"PCBDIR", "bbs/"}},
                  "./bbs/door.sys"},
        TokenCase{"only_the_first_of_each",
                  "%WCNODEID%/%WCNODEID%/door.sys",
                  {{"WCNODEID", "2"}},
                  "2/%WCNODEID%/door.sys"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, LocalWithoutATerminalIsARefusedStart) {
  tp.console.gone = true;  // output into a pipe: nobody could play
  EXPECT_EQ(StartExpectingEnd("LOCAL"), kExitStartRefused);
  // back() on an empty list is undefined, so the test must stop here when nothing was logged.
  ASSERT_FALSE(tp.log.entries.empty());
  EXPECT_NE(tp.log.entries.back().message.find("not a terminal"), std::string::npos);
  EXPECT_EQ(tp.link.opens, 0);
}

TEST_F(StartupTest, NoConfigurationPathIsARefusedStart) {
  EXPECT_EQ(StartExpectingEnd(""), kExitStartRefused);
  EXPECT_GT(LocalRowWith("No Configuration file has been specified!"), 0);
  EXPECT_NE(dir.Get(kDoorLogName).find("node 0: no door configuration file was named"),
            std::string::npos)
      << dir.Get(kDoorLogName);
  EXPECT_GE(tp.screen.beeps(), 1);
  // The clock starts at second 0, so the message stayed up for at least two seconds before the
  // program ended.
  EXPECT_GE(tp.clock.Now().second, 2);
  // A refused start goes to the door's own log; HTCHWK.ERR is not created for it.
  EXPECT_FALSE(dir.Has("HTCHWK.ERR"));
  EXPECT_EQ(tp.link.opens, 0);
}

class UnknownDropFileTest : public StartupTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(UnknownDropFileTest, NamesTheKindsAndEnds) {
  PutConfig(GetParam());
  // The file does exist, so it is the name that gets it refused and not a failed open.
  dir.Put(GetParam(), "JOHN DOE\r\n");
  EXPECT_EQ(StartExpectingEnd("KNOW.CFG"), kExitStartRefused);
  int row =
      LocalRowWith("Configuration error!  You must specify the path to one of the following:");
  // The next checks count rows from this one; with row 0 they would read unrelated lines.
  ASSERT_GT(row, 0);
  // Exactly the kinds the door reads.
  EXPECT_EQ(TrimRight(tp.screen.RowText(row + 1)),
            "PCBOARD.SYS, USERS.SYS, DOOR.SYS, CALLINFO.BBS, DORINFOx.DEF,");
  EXPECT_EQ(TrimRight(tp.screen.RowText(row + 2)),
            "SFDOORS.DAT, USERINFO.DAT, GTUSER.BBS, TRIBBS.SYS, DOOR32.SYS or");
  EXPECT_EQ(TrimRight(tp.screen.RowText(row + 3)), "CHAIN.TXT");
  // The sysop's log names the file and the configuration file that named it.
  ASSERT_EQ(tp.log.entries.size(), 1u);
  // The configuration gave a bare name, but the log must show full paths for both files, so that a
  // sysop can find them whatever directory the door ran in.
  EXPECT_NE(tp.log.entries[0].message.find(std::filesystem::current_path().string() + "/" +
                                           GetParam() + " (from " +
                                           std::filesystem::current_path().string() + "/KNOW.CFG)"),
            std::string::npos)
      << tp.log.entries[0].message;
  EXPECT_GE(tp.screen.beeps(), 1);
  EXPECT_EQ(tp.link.opens, 0);
  EXPECT_FALSE(dir.Has("HTCHWK.ERR"));
}

// Names that only resemble a drop file's are refused like any other.
INSTANTIATE_TEST_SUITE_P(Startup, UnknownDropFileTest,
                         ::testing::Values("EXITINFO.BBS", "DOOR.SYS.BAK", "DOOR32.SYS.OLD",
                                           "DORINFO1.DEF.BAK", "PCBOARD.DAT"),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // "DOOR.SYS.BAK" becomes "DOOR_SYS_BAK".
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '.') c = '_';
                           return name;
                         });

TEST_F(StartupTest, FailuresReadingTheCallGoToTheErrorLog) {
  struct Case {
    const char* name;
    int config_lines;        // 0: no configuration file
    const char* drop_file;   // line 1 of the configuration
    const char* drop_bytes;  // null: no drop file
    const char* logged;
    const char* named;  // the file the door's log must name
  };
  // The cases below keep only a pointer into this string, so it has to outlive the loop.
  const std::string pcboard_sys = PcboardSysRecord({});
  for (const Case& c :
       {Case{"no_config", 0, "DOOR.SYS", nullptr, "#  53  in Line 10 ", "/KNOW.CFG"},
        Case{"short_config", 3, "DOOR.SYS", nullptr, "#  62  in Line 10 ", "/KNOW.CFG"},
        Case{"no_pcboard_dat", 4, "PCBOARD.SYS", pcboard_sys.c_str(), "#  53  in Line 50 ",
             "/PCBOARD.DAT"}}) {
    // A directory, platform and door of its own for each case, so that no log or file of the case
    // before can satisfy a check.
    TempGameDir fresh;
    TestPlatform platform;
    Door d(platform.platform);
    if (c.config_lines > 0) {
      std::vector<std::string> config = {c.drop_file, "Test BBS", "Sam", "Sysop"};
      // Cutting the list to 3 drops the sysop's last name, and the read past the end is logged as
      // 62; a missing file is logged as 53.
      config.resize(static_cast<size_t>(c.config_lines));
      fresh.Put("KNOW.CFG", JoinLines(config));
    }
    // The length is passed because the record may contain zero bytes, at which a plain C string
    // would end. It is the size of pcboard_sys, so a case with other drop bytes would need its own
    // length.
    if (c.drop_bytes) fresh.Put(c.drop_file, std::string(c.drop_bytes, pcboard_sys.size()));
    d.state.CommandTail = "KNOW.CFG";
    EXPECT_THROW(DoorStartup(d), ProgramEnd) << c.name;
    EXPECT_NE(fresh.Get("HTCHWK.ERR").find(c.logged), std::string::npos)
        << c.name << ": " << fresh.Get("HTCHWK.ERR");
    EXPECT_EQ(platform.link.opens, 0) << c.name;
    // The door's own log tells which file, by its full path.
    const std::string logged = fresh.Get(kDoorLogName);
    EXPECT_NE(logged.find(fresh.path() + c.named), std::string::npos) << c.name << ": " << logged;
  }
}

struct RefusedPortCase {
  const char* name;
  const char* tail;
  const char* message;
};

class RefusedPortTest : public StartupTest,
                        public ::testing::WithParamInterface<RefusedPortCase> {};

TEST_P(RefusedPortTest, IsARefusedStartThatLeavesTheDropFileAsTheBbsWroteIt) {
  PutRemoteCall();
  // Taken before the start, to compare byte for byte afterwards.
  const std::string drop_file = dir.Get("door.sys");
  tp.ports.available = false;
  EXPECT_EQ(StartExpectingEnd(GetParam().tail), kExitStartRefused);
  EXPECT_GT(LocalRowWith(GetParam().message), 0);
  EXPECT_EQ(dir.Get("door.sys"), drop_file) << "the caller never played: nothing goes back";
  const std::string logged = dir.Get(kDoorLogName);
  // The log adds the port, its device and the file that named it. Port 2 is /dev/ttyS1, as the
  // device names count from 0.
  EXPECT_NE(logged.find(GetParam().message + std::string(" (port 2, /dev/ttyS1, named by ") +
                        std::filesystem::current_path().string() + "/door.sys)"),
            std::string::npos)
      << logged;
  EXPECT_EQ(tp.link.closes, 0) << "a port that never opened is not closed";
  EXPECT_FALSE(door.link.CarrierEventEnabled);
}

// The tail decides the message: /FD reports the FOSSIL driver, a line number the serial port,
// though the same unavailable port is behind both.
INSTANTIATE_TEST_SUITE_P(
    Startup, RefusedPortTest,
    ::testing::Values(RefusedPortCase{"fossil", "KNOW.CFG /FD", "Fossil driver not initialized!"},
                      RefusedPortCase{"uart", "KNOW.CFG /5", "Serial port could not be opened!"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace knowloft::testing
