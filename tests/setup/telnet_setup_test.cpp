// The README's telnet set-ups as a sysop runs them: the build installed with
// cmake --install into a prefix of its own, a game directory laid out from
// it, the door behind the README's socat line and behind the installed
// systemd service, and the real telnet client as the caller.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "setup/setup_programs.h"
#include "support/caller_terminal.h"
#include "support/door_process.h"
#include "support/test_platform.h"

namespace knowloft {
namespace {

namespace fs = std::filesystem;
using namespace knowloft::testing;

class TelnetSetupTest : public InstalledSetupTest {};

// Every path the README's install table names is where cmake --install put it.
TEST_F(TelnetSetupTest, InstallPutsEveryFileWhereTheReadmeSays) {
  std::vector<std::string> rows = ReadmeLines("| `bin/");
  for (const std::string& row : ReadmeLines("| `share/")) rows.push_back(row);
  for (const std::string& row : ReadmeLines("| `lib/")) rows.push_back(row);
  ASSERT_GE(rows.size(), 8u);
  std::regex named("`((bin|share|lib)/[^`]*)`");
  for (const std::string& row : rows)
    for (std::sregex_iterator at(row.begin(), row.end(), named), end; at != end; ++at)
      EXPECT_TRUE(fs::exists(Installed((*at)[1]))) << (*at)[1];
  for (const char* name : {"SPORTS.DAT", "ENTMNT.DAT", "HISTORY.DAT", "GENERAL.DAT", "GEOGRAPY.DAT",
                           "0001.DAT", "HELP.DAT", "SYSOP.CFG"})
    EXPECT_TRUE(fs::exists(Installed(std::string("share/knowloft/game/") + name))) << name;
}

// The socat line as the README writes it, run in the game directory with the
// installed programs on PATH; the telnet client plays a whole call.
TEST_F(TelnetSetupTest, ReadmeSocatLineServesAWholeCallToTheTelnetClient) {
  std::vector<std::string> socat = ReadmeLines("socat TCP-LISTEN:\"${KNOWLOFT_PORT");
  ASSERT_EQ(socat.size(), 1u);
  EXPECT_NE(ReadFile(Installed("bin/knowloft-telnet-listen")).find("\nexec " + socat[0] + "\n"),
            std::string::npos)
      << "knowloft-telnet-listen is not the README's line";
  // The door's exit code is kept by a stand-in that runs the installed door.
  std::string door = dir.path() + "/door-exit-code";
  dir.Put("door",
          "#!/bin/sh\n'" + Installed("bin/knowloft") + "' \"$@\"\necho $? >'" + door + "'\n");
  fs::permissions(dir.path() + "/door", fs::perms::owner_all);
  int port = FreePort();
  Server server({"/bin/sh", "-c", socat[0]}, dir.path(),
                {{"PATH", Installed("bin") + ":" + std::getenv("PATH")},
                 {"KNOWLOFT_PORT", std::to_string(port)},
                 {"KNOWLOFT_DOOR", dir.path() + "/door"},
                 {"KNOWLOFT_GUESTS", "only"}},
                dir.path() + "/server.log");
  ASSERT_TRUE(Listening(port)) << Log();

  CallerTerminal terminal;
  DoorProcess telnet("/usr/bin/telnet", {"127.0.0.1", std::to_string(port)}, dir.path(),
                     {{"TERM", "ansi"}}, DoorProcess::Line::kTerminal);
  telnet.AnswerAs(terminal);
  ASSERT_EQ(PlayAWholeCall(telnet), "") << Log();
  // The door's end closes the connection, and the telnet client ends.
  ASSERT_NE(telnet.Wait(), -1) << "the connection stays open";

  EXPECT_EQ(ReadFile(door), "0\n") << Log();
  std::vector<std::string> drop = NodeDoorSys(dir.path(), 1);
  ASSERT_EQ(drop.size(), 52u);
  EXPECT_EQ(drop[3], "1");
  EXPECT_EQ(drop[9], "Telnet Guest");
  EXPECT_NE(drop[16].find('-'), std::string::npos) << "not written back: " << drop[16];
  EXPECT_EQ(dir.Get("PLAYERS.DAT").substr(0, 12), "Telnet Guest");
}

// The installed service's command behind a socket that hands each
// connection over as descriptor 3, as systemd's Accept=yes does: every
// caller gets a node of its own, and a node is free again once its door
// has ended.
TEST_F(TelnetSetupTest, EachConnectionOfTheSystemdSocketGetsANodeOfItsOwn) {
  std::string socket_unit = Installed("lib/systemd/system/knowloft-telnet.socket");
  std::string service_unit = Installed("lib/systemd/system/knowloft-telnet@.service");
  EXPECT_EQ(RunProgram({"systemd-analyze", "verify", socket_unit, service_unit}), 0);
  std::vector<std::vector<std::string>> shown =
      ReadmeBlocks("ini", "A telnet server in front of the door");
  ASSERT_EQ(shown.size(), 2u);
  std::string service = ReadFile(service_unit);
  for (const std::string& line : shown[0])
    EXPECT_NE(ReadFile(socket_unit).find(line), std::string::npos) << line;
  for (std::string line : shown[1]) {
    line = std::regex_replace(line, std::regex("/usr/local/"), Installed(""));
    EXPECT_NE(service.find(line + "\n"), std::string::npos) << line;
  }
  std::smatch exec_start;
  ASSERT_TRUE(std::regex_search(service, exec_start, std::regex("\nExecStart=(.*)\n")));

  int port = FreePort();
  Server server({"systemd-socket-activate", "--accept", "-l", "127.0.0.1:" + std::to_string(port),
                 "-E", "KNOWLOFT_NODES=2", "-E", "KNOWLOFT_GUESTS=only", exec_start[1]},
                dir.path(), {}, dir.path() + "/server.log");
  ASSERT_TRUE(Listening(port)) << Log();
  Connection first(port);
  ASSERT_TRUE(first.WaitFor("\x1b[6n")) << Log();
  Connection second(port);
  ASSERT_TRUE(second.WaitFor("\x1b[6n")) << Log();
  EXPECT_EQ(NodeDoorSysLine(dir.path(), 1, 4), "1");
  EXPECT_EQ(NodeDoorSysLine(dir.path(), 2, 4), "2");
  EXPECT_TRUE(NodeTaken(dir.path(), 1));
  EXPECT_TRUE(NodeTaken(dir.path(), 2));
  Connection third(port);
  EXPECT_TRUE(third.WaitFor("All 2 nodes are busy. Please call again later.\r\n"));
  EXPECT_TRUE(third.Closed());

  first.HangUp();
  ASSERT_TRUE(Eventually([&] { return !NodeTaken(dir.path(), 1); })) << "node 1 stays taken";
  // The last-call date: the session writes it with slashes, the door with dashes.
  EXPECT_TRUE(NodeDoorSysLine(dir.path(), 1, 17).find('-') != std::string::npos)
      << "not written back: " << NodeDoorSysLine(dir.path(), 1, 17);
  Connection again(port);
  ASSERT_TRUE(again.WaitFor("\x1b[6n")) << Log();
  EXPECT_TRUE(NodeTaken(dir.path(), 1));
  EXPECT_NE(NodeDoorSysLine(dir.path(), 1, 17).find('/'), std::string::npos) << "no new DOOR.SYS";
}

// Telnet callers with names of their own, through the installed service
// and the real telnet client: the first call chooses a name and a PIN, a
// second caller cannot take the name without the PIN, and the first
// caller's next call gets in with it.
TEST_F(TelnetSetupTest, ACallersNameAndPinAreKeptAcrossCallsAndRefusedToAnother) {
  std::smatch exec_start;
  const std::string service = ReadFile(Installed("lib/systemd/system/knowloft-telnet@.service"));
  ASSERT_TRUE(std::regex_search(service, exec_start, std::regex("\nExecStart=(.*)\n")));
  int port = FreePort();
  Server server({"systemd-socket-activate", "--accept", "-l", "127.0.0.1:" + std::to_string(port),
                 exec_start[1]},
                dir.path(), {}, dir.path() + "/server.log");
  ASSERT_TRUE(Listening(port)) << Log();
  struct Step {
    const char* shown;
    const char* typed;
  };
  // One call: the steps, then a hang-up once the last has been shown.
  auto call = [&](std::initializer_list<Step> steps) {
    CallerTerminal terminal;
    DoorProcess telnet("/usr/bin/telnet", {"127.0.0.1", std::to_string(port)}, dir.path(),
                       {{"TERM", "ansi"}}, DoorProcess::Line::kTerminal);
    telnet.AnswerAs(terminal);
    for (Step step : steps) {
      if (!telnet.WaitFor(step.shown, 30)) return std::string("not shown: ") + step.shown;
      telnet.Send(step.typed);
    }
    telnet.HangUp();
    telnet.Wait();
    return std::string();
  };
  EXPECT_EQ(call({{"Your name: ", "Arthur  Dent\r"},
                  {"Single blanks", ""},
                  {"Your name: ", "Arthur Dent\r"},
                  {"Choose a PIN or password", "4242\r"},
                  {"Once more: ", "4242\r"},
                  {"Your choice please", ""}}),
            "")
      << Log();
  ASSERT_TRUE(Eventually([&] { return !NodeTaken(dir.path(), 1); })) << "node 1 stays taken";
  EXPECT_EQ(NodeDoorSysLine(dir.path(), 1, 10), "Arthur Dent");
  const std::string pins = ReadFile(dir.path() + "/CALLERS.PIN");
  EXPECT_NE(pins.find("$argon2id$"), std::string::npos) << pins;
  EXPECT_EQ(pins.find("4242"), std::string::npos) << "the PIN is kept in the clear";
  EXPECT_EQ(Log().find("4242"), std::string::npos) << "the PIN is logged";

  EXPECT_EQ(call({{"Your name: ", "arthur dent\r"},
                  {"PIN or password: ", "1111\r"},
                  {"Wrong PIN", ""},
                  {"PIN or password: ", "2222\r"},
                  {"PIN or password: ", "3333\r"},
                  {"Goodbye.", ""}}),
            "")
      << Log();
  EXPECT_TRUE(Eventually([&] { return Log().find("did not log in") != std::string::npos; }))
      << Log();
  EXPECT_EQ(NodeDoorSysLine(dir.path(), 1, 10), "Arthur Dent") << "the second caller got a node";

  EXPECT_EQ(call({{"Your name: ", "Arthur Dent\r"},
                  {"PIN or password: ", "4242\r"},
                  {"Your choice please", ""}}),
            "")
      << Log();
}

}  // namespace
}  // namespace knowloft
