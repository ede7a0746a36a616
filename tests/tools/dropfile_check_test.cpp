/*
 * Exercises the dry run that tells a sysop what the door would make of a drop file: the fields it
 * would read, the lines it would write back, or the error it would end on. Most tests put files
 * into a fresh game directory, run the check in this process and look for pieces of the report.
 * One test starts the built tool instead, to pin its output and exit codes. The paths given to the
 * check are mostly relative, so they depend on the working directory that TempGameDir sets.
 */
#include "dropfile/dropfile_check.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "support/door_sys_fixture.h"
#include "support/drop_file_fixtures.h"
#include "support/pcboard_fixture.h"
#include "support/test_platform.h"

// POSIX leaves it to the program to declare this; posix_spawn below hands it on to the tool.
extern char** environ;

namespace knowloft::testing {
namespace {

// Each test gets its own directory and its own set of environment variables. The variables live in
// a map handed to the check, so a test can set PCBNODE or an endpoint without touching the real
// environment.
class DropFileCheckTest : public ::testing::Test {
 protected:
  DropFileCheckTest() { std::filesystem::create_directory(dir.path() + "/node1"); }
  DropFileCheck Check(const std::string& path) { return CheckDropFilePath(path, env); }
  // Everything in the game directory, to show that a check changes nothing.
  std::map<std::string, std::string> Tree() const {
    // Keyed by full path with the bytes as value, so comparing two trees notices a file that was
    // added, removed or altered.
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
      if (entry.is_regular_file()) tree[entry.path().string()] = dir.Get(entry.path().string());
    return tree;
  }
  // A plain substring search. Expected texts that carry the leading blanks and the line end pin
  // the value to the end of its line, so that 32767 cannot pass for a longer number.
  static bool Says(const DropFileCheck& check, const std::string& text) {
    return check.report.find(text) != std::string::npos;
  }

  TempGameDir dir;
  MapEnvironment env;
};

TEST_F(DropFileCheckTest, NamesTheKindTheFieldsAndTheWriteBackAndTouchesNothing) {
  std::vector<std::string> lines = DoorSysLines();
  lines[18] = "4294967295";
  dir.Put("node1/door.sys", JoinLinesLf(lines));
  env.values["PCBNODE"] = "1";
  const auto before = Tree();
  // The variable in the path is filled in from the map, so this opens node1/door.sys.
  DropFileCheck check = Check("node%PCBNODE%/door.sys");
  EXPECT_EQ(check.exit_code, kCheckPlays) << check.report;
  EXPECT_TRUE(Says(check, "node1/door.sys: DOOR.SYS (drop-file kind 3)")) << check.report;
  EXPECT_TRUE(Says(check, "the caller on port 2, endpoint /dev/ttyS1")) << check.report;
  EXPECT_TRUE(Says(check,
                   "line 19 \"4294967295\" is more than its field holds: the door takes "
                   "32767"))
      << check.report;
  EXPECT_TRUE(Says(check, "  UserName              \"JOHN DOE\"\n")) << check.report;
  EXPECT_TRUE(Says(check, "  TimeLeftAtStart       32767\n")) << check.report;
  // The input was joined by JoinLinesLf, while the report announces CR LF ends for what would be
  // written back.
  EXPECT_TRUE(Says(check, "52 lines, CR LF ends:\n  1: COM2:\n")) << check.report;
  EXPECT_TRUE(Says(check, "  19: 4294967295\n")) << check.report;
  EXPECT_EQ(Tree(), before) << "the BBS's files stay as they were, and nothing is added";
}

TEST_F(DropFileCheckTest, AShortFileAndAChangedLineAreNamed) {
  std::vector<std::string> lines = DoorSysLines();
  lines.resize(31);
  // A date with slashes would come back with dashes, so the report shows the new line next to the
  // old one.
  lines[16] = "12/31/94";
  dir.Put("door.sys", JoinLines(lines));
  DropFileCheck check = Check("door.sys");
  EXPECT_EQ(check.exit_code, kCheckPlays);
  EXPECT_TRUE(Says(check, "the file has 31 of the 52 lines of its layout")) << check.report;
  EXPECT_TRUE(Says(check, "  17: 12-31-94    (the file has: 12/31/94)\n")) << check.report;
  EXPECT_TRUE(Says(check, "32 lines, CR LF ends")) << check.report;
}

TEST_F(DropFileCheckTest, SetUpsTheDoorWouldEndOnAreNamedAsItWouldEnd) {
  // One row is a whole setup: the files to put down, the path to check and a piece of the reason
  // expected. The name only labels a failure.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    const char* path;
    const char* says;
  };
  // Shared by the rows whose trouble lies beyond this record: in a missing or short pcboard.dat, a
  // missing user file, or this same record cut to 100 bytes.
  const std::string pcboard_sys = PcboardSysRecord({.user_record = 1});
  for (const Case& c : std::vector<Case>{
           {"no_kind", {}, "exitinfo.bbs", "no drop file the door reads"},
           {"missing",
            {},
            "door.sys",
            "the door would refuse the start with \"Error reading System File!!\" (error 53, "
            "File not found, in Line 30)"},
           {"no_door_sys_beside",
            {{"userinfo.dat", JoinLines(UserInfoLines())}},
            "userinfo.dat",
            "DOOR.SYS cannot be read"},
           {"no_pcboard_dat",
            {{"pcboard.sys", pcboard_sys}},
            "pcboard.sys",
            "error 53 (File not found) in Line 50"},
           {"short_pcboard_dat",
            {{"pcboard.sys", pcboard_sys}, {"pcboard.dat", PcboardDat("USERS", "0", 100)}},
            "pcboard.sys",
            "error 62 (Input Past End) in Line 50"},
           {"no_user_file",
            {{"pcboard.sys", pcboard_sys}, {"pcboard.dat", PcboardDat("USERS")}},
            "pcboard.sys",
            "error 53 (File not found) in Line 50: USERS"},
           {"short_pcboard_sys_beside_users_sys",
            {{"pcboard.sys", pcboard_sys.substr(0, 100)}},
            "users.sys",
            "the door would refuse the start with \"Error reading PCBOARD.SYS\""},
           {"no_caller_on_the_line",
            {{"pcboard.sys", PcboardSysRecord({.connect_rate = ""})}},
            "pcboard.sys",
            "PCBoard left no caller on the line"},
           {"empty", {{"door.sys", ""}}, "door.sys", "holds 0 lines where a DOOR.SYS holds"},
           {"garbage",
            {{"dorinfo1.def",
              "\x7f"
              "ELF\x02\x01\x01\x00\x00\x00\n\x03\x00>\x00"}},
            "dorinfo1.def",
            "lines where a DORINFOx.DEF holds at least 12"},
           {"nameless",
            {{"tribbs.sys", JoinLines({"1", "", "", "10", "N", "Y", "60"})}},
            "tribbs.sys",
            "has no caller's name on line 2"},
       }) {
    // Built anew for each row, so a file left by an earlier row cannot supply what a later one is
    // meant to lack.
    TempGameDir fresh;
    for (const auto& [name, bytes] : c.files) fresh.Put(name, bytes);
    DropFileCheck check = Check(c.path);
    EXPECT_EQ(check.exit_code, kCheckEnds) << c.name;
    EXPECT_TRUE(Says(check, c.says)) << c.name << ": " << check.report;
    // The check names the error the door would end on but must not leave this file behind while
    // doing so.
    EXPECT_FALSE(fresh.Has("HTCHWK.ERR")) << c.name;
  }
}

TEST_F(DropFileCheckTest, PcboardRecordsShowTheirChangesByteByByte) {
  // The record points at user 3 while the user file below holds a single record, and 16 extra
  // bytes follow it. Both are worth a remark in the report, but neither keeps the door from
  // playing.
  dir.Put("pcboard.sys", PcboardSysRecord({.user_record = 3}) + std::string(16, '!'));
  dir.Put("pcboard.dat", PcboardDat("USERS"));
  dir.Put("users", UserRecord({}));
  DropFileCheck check = Check("pcboard.sys");
  EXPECT_EQ(check.exit_code, kCheckPlays) << check.report;
  EXPECT_TRUE(Says(check, "has 16 bytes after its record: they stay as they are")) << check.report;
  EXPECT_TRUE(Says(check, "the caller's record 3 is beyond the end of the user file USERS"))
      << check.report;
  // The minutes figure at offsets 54-55 changes with the clock: its low
  // byte, its high byte or both.
  EXPECT_TRUE(Says(check, "pcboard.sys:\n  offset 54: ") ||
              Says(check, "pcboard.sys:\n  offset 55: "))
      << check.report;
  // A file that would be written back is listed under its name and a colon, so the absence of that
  // heading shows that none is planned for the users.
  EXPECT_EQ(check.report.find("users:"), std::string::npos) << "the user file is not written";
}

TEST_F(DropFileCheckTest, NulsAndEscapesFromTheFileReachTheReportAsTextOnly) {
  // Synchronet's PCBOARD.SYS fills its conference and language with NULs.
  PcboardSysFields fields;
  // Built by count, since a string made from a literal would end at its first NUL and come out
  // empty.
  fields.conference = std::string(1, '\0');
  fields.language = std::string(4, '\0');
  // Escape sequences that would clear the screen and set the window title if they reached a
  // terminal raw. The report must spell their control bytes as hex in angle brackets, ESC as <1B>
  // and BEL as <07>.
  fields.full_name = "JOHN \x1b[2J\x1b]0;owned\x07";
  dir.Put("pcboard.sys", PcboardSysRecord(fields));
  dir.Put("pcboard.dat", PcboardDat("USERS"));
  dir.Put("users", UserRecord({}) + UserRecord({}));
  DropFileCheck check = Check("pcboard.sys");
  EXPECT_EQ(check.exit_code, kCheckPlays) << check.report;
  EXPECT_TRUE(Says(check, "  LanguageExt           \"<00><00><00><00>\"\n")) << check.report;
  EXPECT_TRUE(Says(check, "\"JOHN <1B>[2J<1B>]0;owned<07>\"")) << check.report;
  EXPECT_TRUE(Says(check, "Written back at exit")) << "the report goes on past the NULs";
  // Only the line feed may remain of the control bytes. The test for ch >= 0 lets bytes from 0x80
  // up pass where char is signed, as they are negative there.
  for (char ch : check.report)
    EXPECT_FALSE((ch >= 0 && ch < 0x20 && ch != '\n') || ch == 0x7f)
        << "control byte " << int(ch) << " in the report";
}

TEST_F(DropFileCheckTest, TrimmedBlanksLinesAfterTheLayoutAndCtrlZAreNamed) {
  std::vector<std::string> lines = TriBbsLines();
  lines[16] = "Test BBS  ";  // kept as stored
  lines.push_back("JD");     // Synchronet's alias line after the 18
  // 0x1a is Ctrl-Z, the old DOS end-of-file mark. It must be reported apart from the lines: 18 of
  // the layout plus the alias make 19, and the mark does not count as a twentieth.
  dir.Put("tribbs.sys", JoinLines(lines) + "\x1a");
  std::vector<std::string> door_sys = DoorSysLines();
  door_sys[10] = "  SPRINGFIELD, IL";
  dir.Put("door.sys", JoinLines(door_sys));
  DropFileCheck tri = Check("tribbs.sys");
  EXPECT_EQ(tri.exit_code, kCheckPlays) << tri.report;
  EXPECT_TRUE(Says(tri, "the file goes on after the 18 lines of its layout (1 more)"))
      << tri.report;
  EXPECT_TRUE(Says(tri, "Ctrl-Z")) << tri.report;
  EXPECT_TRUE(Says(tri, "19 lines, CR LF ends, then Ctrl-Z:\n")) << tri.report;
  EXPECT_TRUE(Says(tri, "  19: JD\n")) << tri.report;
  DropFileCheck door = Check("door.sys");
  EXPECT_TRUE(
      Says(door, "  11: SPRINGFIELD, IL    (blanks trimmed: the file has \"  SPRINGFIELD, IL\")"))
      << door.report;
}

TEST_F(DropFileCheckTest, FilesThatAreNoDropFileAreRefusedWithTheirReason) {
  std::filesystem::create_directory(dir.path() + "/dir.sys");
  std::filesystem::create_directory(dir.path() + "/fifo");
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here. The check
  // has to look at the kind of file first or this test would hang; /dev/zero below would likewise
  // never come to an end.
  ASSERT_EQ(mkfifo((dir.path() + "/fifo/door.sys").c_str(), 0600), 0);
  struct Case {
    const char* path;
    const char* says;
  };
  // The last row names a file missing from an existing directory, so it gets the ordinary error 53
  // and not a remark on the kind of file.
  for (const Case& c : {Case{"/dev/zero", "a character device, not a regular file"},
                        Case{"/dev/null", "a character device, not a regular file"},
                        Case{"fifo/door.sys", "a FIFO, not a regular file"},
                        Case{"dir.sys/DOOR.SYS", "error 53"}}) {
    // /dev/zero and /dev/null end in no kind's name: named as a DOOR.SYS
    // by a link, as a sysop's mistake would.
    std::string path = c.path;
    if (path.starts_with("/dev/")) {
      // Cuts off the five characters of /dev/, so /dev/zero is reached through zero/DOOR.SYS in
      // the game directory. The kind of file must be judged by what the link leads to.
      std::string link = dir.path() + "/" + path.substr(5) + "/DOOR.SYS";
      std::filesystem::create_directories(dir.path() + "/" + path.substr(5));
      std::filesystem::create_symlink(path, link);
      path = link;
    }
    DropFileCheck check = Check(path);
    EXPECT_EQ(check.exit_code, kCheckEnds) << c.path << ": " << check.report;
    EXPECT_TRUE(Says(check, c.says)) << c.path << ": " << check.report;
    EXPECT_TRUE(Says(check, "the door would refuse the start")) << c.path;
  }
}

TEST_F(DropFileCheckTest, TheConfigurationAddsGtUsersPortAndNode) {
  // Logged on a minute ago by the real clock, so the caller has time left.
  std::time_t now = std::time(nullptr) - 60;
  // Room for HH:MM and the closing NUL.
  char logon[6];
  std::strftime(logon, sizeof logon, "%H:%M", std::localtime(&now));
  dir.Put("gtuser.bbs",
          "A17 JOHN DOE x 2400,14400 ANSI 03-14-94 60 90 " + std::string(logon) + "\r\n");
  // The last two lines supply the port (4) and the node (3), and the two names before them join to
  // the sysop's name.
  dir.Put("know.cfg", JoinLines({"gtuser.bbs", "Test BBS", "Sam", "Sysop", "4", "3"}));
  // The same drop file is checked twice, first by itself and then through the configuration; only
  // the second way can tell the port.
  DropFileCheck without = Check("gtuser.bbs");
  EXPECT_TRUE(Says(without, "check with --config")) << without.report;
  EXPECT_FALSE(Says(without, "no time left")) << without.report;
  DropFileCheck with = CheckDoorConfiguration("know.cfg", env);
  EXPECT_EQ(with.exit_code, kCheckPlays) << with.report;
  EXPECT_TRUE(Says(with, "the caller on port 4")) << with.report;
  EXPECT_TRUE(Says(with, "  NodeNumber            3\n")) << with.report;
  EXPECT_TRUE(Says(with, "  SysopName             \"Sam Sysop\"\n")) << with.report;
  EXPECT_TRUE(Says(with, "for a call that ends at once:\n  nothing: the BBS takes nothing back\n"))
      << with.report;
  // A configuration that is not there ends the start as well.
  EXPECT_EQ(CheckDoorConfiguration("none.cfg", env).exit_code, kCheckEnds);
}

TEST_F(DropFileCheckTest, Door32NamesTheCallersEndpointAndTheSysopsVariableWins) {
  std::vector<std::string> lines = Door32Lines();
  dir.Put("door32.sys", JoinLinesLf(lines));
  EXPECT_TRUE(Says(Check("door32.sys"), "the caller on port 1, endpoint fd:5"));
  lines[8] = "0";
  dir.Put("door32.sys", JoinLinesLf(lines));
  EXPECT_TRUE(Says(Check("door32.sys"), "the caller has no time left"));
  // The variable for port 1 now outranks the handle in the drop file, which is still the one
  // written just before.
  env.values["KNOWLOFT_COM1"] = "telnet:5";
  EXPECT_TRUE(Says(Check("door32.sys"), "the caller on port 1, endpoint telnet:5"));
}

TEST_F(DropFileCheckTest, Door32HandleThatIsNotOpenHereIsWarnedAbout) {
  int sockets[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  // Duplicating a handle and closing the copy gives a number that was just valid and is now free,
  // which no fixed number could promise.
  const int closed = dup(sockets[1]);
  close(closed);
  std::vector<std::string> lines = Door32Lines();
  for (const auto& [fd, warned] : {std::pair{sockets[0], false}, std::pair{closed, true}}) {
    lines[1] = std::to_string(fd);
    dir.Put("door32.sys", JoinLinesLf(lines));
    DropFileCheck check = Check("door32.sys");
    EXPECT_EQ(Says(check, "warning: the caller's line fd:" + std::to_string(fd) + ": handle " +
                              std::to_string(fd) + " is not open"),
              warned)
        << check.report;
  }
  close(sockets[0]);
  close(sockets[1]);
}

// The real binary, run as a sysop runs it (no shell in between).
TEST(DropFileToolBinaryTest, ReportsOnStandardOutputWithItsExitCode) {
  TempGameDir dir;
  dir.Put("door.sys", JoinLines(DoorSysLines()));
  // Runs the tool to its end and gives its exit code with all it wrote. The arguments come by
  // value because the program's path is put in front of them.
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), KNOWLOFT_DROPFILE_TOOL);
    // The pointers lead into the strings of args, so they are gathered after the insertion, which
    // may move the strings. The list must end with a null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // Standard error goes into the same pipe, so a usage message is caught as well.
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // As long as this process held the writing end open, the read loop would never see the end of
    // the output.
    close(out[1]);
    std::string text;
    char buffer[4096];
    // Read to the end before waiting: a tool with more output than the pipe holds would block on
    // writing and never exit.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return std::pair{WEXITSTATUS(status), text};
  };
  auto [plays, report] = run({"door.sys"});
  EXPECT_EQ(plays, 0);
  // With a start position of 0, rfind matches only at the very beginning, so this asks for the
  // report's first line.
  EXPECT_EQ(report.rfind("door.sys: DOOR.SYS (drop-file kind 3)\n", 0), 0u) << report;
  EXPECT_EQ(run({"missing.sys"}).first, 1);
  // The literal is split because the E would otherwise count as a further hex digit of \x7f. The
  // length of 8 keeps the final NUL, which a plain literal would lose.
  dir.Put("junk_door.sys", std::string("\x7f"
                                       "ELF\x02\x01\x01\x00",
                                       8));
  auto [garbage, garbage_report] = run({"junk_door.sys"});
  EXPECT_EQ(garbage, 1) << garbage_report;
  EXPECT_EQ(garbage_report.find("no time left"), std::string::npos) << garbage_report;
  // Wrong usage has a code of its own: 2 for no argument or for --config without a file, against 1
  // for a start that would fail and 0 for one that plays.
  EXPECT_EQ(run({}).first, 2);
  EXPECT_EQ(run({"--config"}).first, 2);
  EXPECT_EQ(run({"--help"}).first, 0);
}

TEST_F(DropFileCheckTest, ADescribedFileIsReadAsItsDescriptionSays) {
  // The first line names the file described and each further line the meaning of one line in it,
  // in order.
  dir.Put("board.drop", "file DOORINFO.TXT\nalias\nname\nseconds\nansi\n");
  dir.Put("node1/doorinfo.txt", "ZAPHOD\r\nJohn Doe\r\n3600\r\n1\r\n");
  DropFileCheck check = Check("node1/DOORINFO.TXT");
  EXPECT_EQ(check.exit_code, kCheckPlays) << check.report;
  EXPECT_TRUE(Says(check, "described drop file (drop-file kind 13)")) << check.report;
  EXPECT_TRUE(Says(check, "read line by line as board.drop")) << check.report;
  EXPECT_TRUE(Says(check, "  UserName              \"John Doe\"\n")) << check.report;
  EXPECT_TRUE(Says(check, "  TimeLeftAtStart       60\n")) << check.report;
  EXPECT_TRUE(Says(check, "nothing: the BBS takes nothing back")) << check.report;
}

}  // namespace
}  // namespace knowloft::testing
