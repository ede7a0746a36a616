// The README's door server as a sysop runs it: the build installed into a
// prefix of its own, boards admitted by BOARDS.CFG, the session behind the
// README's socat line and behind the installed systemd units; Debian's
// rlogin client and scripted boards of each form as the callers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>

#include "setup/setup_programs.h"
#include "support/caller_terminal.h"
#include "support/door_process.h"

namespace knowloft {
namespace {

namespace fs = std::filesystem;
using namespace knowloft::testing;

// The opening a board's RLogin client sends.
std::string Opening(const std::string& client_user, const std::string& server_user,
                    const std::string& terminal) {
  return std::string(1, '\0') + client_user + '\0' + server_user + '\0' + terminal + '\0';
}

// A scripted caller from the start to the menu, one question answered and
// saved, and back at the menu: the call is still in progress.
bool PlayOneQuestion(Connection& caller) {
  struct Step {
    const char* shown;
    const char* typed;
  };
  for (Step step : {Step{"\x1b[6n", "\x1b[12;40R"}, Step{"Your choice please", "Y\r"},
                    Step{"to Continue", "\r"}, Step{"H = HELP", "1\r"}, Step{"YOUR ANSWER", "A\r"},
                    Step{"YOUR ANSWER", "Q\r"}}) {
    if (!caller.WaitFor(step.shown, 30)) return false;
    caller.Send(step.typed);
  }
  return caller.WaitFor("H = HELP", 30);
}

// The names of PLAYERS.DAT's records, without their blanks.
std::vector<std::string> PlayerNames(const std::string& game_dir) {
  std::string file = ReadFile(game_dir + "/PLAYERS.DAT");
  std::vector<std::string> names;
  for (size_t at = 0; at + 64 <= file.size(); at += 64) {
    std::string name = file.substr(at, 30);
    names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
  }
  return names;
}

class RloginSetupTest : public InstalledSetupTest {
 protected:
  // Three boards, one of each form; the secrets' hashes made with the
  // installed hash command, as the README has the sysop do it.
  void SetUp() override {
    InstalledSetupTest::SetUp();
    if (HasFatalFailure()) return;
    dir.Put("BOARDS.CFG",
            "# tag  form  addresses  secret\n"
            "DOORP tag-prefix 127.0.0.1,127.0.0.5\n"
            "SYNC synchronet 127.0.0.1 " +
                Hash("sesame") + "\nPLAIN standard 127.0.0.1 " + Hash("open sesame") + "\n");
  }
  // The README's hash command for `secret`, run with the installed programs.
  std::string Hash(const std::string& secret) const {
    std::vector<std::string> command = ReadmeLines("printf '%s\\n' 'the secret' | ");
    EXPECT_EQ(command.size(), 1u);
    if (command.size() != 1) return "";
    std::string line = std::regex_replace(command[0], std::regex("the secret"), secret);
    std::string out = dir.path() + "/hash.out";
    EXPECT_EQ(RunProgram({"/bin/sh", "-c", line + " >'" + out + "'"},
                         {{"PATH", Installed("bin") + ":" + std::getenv("PATH")}}),
              0);
    std::string hash = ReadFile(out);
    fs::remove(out);
    return hash.substr(0, hash.find('\n'));
  }
  // The installed units' session command behind systemd-socket-activate, as
  // systemd runs it for each connection.
  std::unique_ptr<Server> ServeAsSystemd(int port, int nodes = 4) {
    std::string service = ReadFile(Installed("lib/systemd/system/knowloft-rlogin@.service"));
    std::smatch exec_start;
    EXPECT_TRUE(std::regex_search(service, exec_start, std::regex("\nExecStart=(.*)\n")));
    return std::make_unique<Server>(
        std::vector<std::string>{"systemd-socket-activate", "--accept", "-l",
                                 "127.0.0.1:" + std::to_string(port), "-E",
                                 "KNOWLOFT_NODES=" + std::to_string(nodes), "-E",
                                 "KNOWLOFT_RLOGIN_SECONDS=2", exec_start[1]},
        dir.path(), std::map<std::string, std::string>{}, dir.path() + "/server.log");
  }
};

// The socat line as the README writes it, with the installed programs on
// PATH; Debian's rlogin client plays a whole call for a tag-prefix board.
TEST_F(RloginSetupTest, ReadmeSocatLineServesAWholeCallToTheRloginClient) {
  std::vector<std::string> socat = ReadmeLines("socat TCP-LISTEN:\"${KNOWLOFT_RLOGIN_PORT");
  ASSERT_EQ(socat.size(), 1u);
  EXPECT_NE(ReadFile(Installed("bin/knowloft-rlogin-listen")).find("\nexec " + socat[0] + "\n"),
            std::string::npos)
      << "knowloft-rlogin-listen is not the README's line";
  int port = FreePort();
  Server server({"/bin/sh", "-c", socat[0]}, dir.path(),
                {{"PATH", Installed("bin") + ":" + std::getenv("PATH")},
                 {"KNOWLOFT_RLOGIN_PORT", std::to_string(port)}},
                dir.path() + "/server.log");
  ASSERT_TRUE(Listening(port)) << Log();

  CallerTerminal terminal;
  DoorProcess rlogin("/usr/bin/rlogin",
                     {"-l", "[doorp]Bob", "-p", std::to_string(port), "127.0.0.1"}, dir.path(),
                     {{"TERM", "ansi"}}, DoorProcess::Line::kTerminal);
  rlogin.AnswerAs(terminal);
  ASSERT_EQ(PlayAWholeCall(rlogin), "") << Log();
  ASSERT_NE(rlogin.Wait(), -1) << "the connection stays open";

  std::vector<std::string> drop = NodeDoorSys(dir.path(), 1);
  ASSERT_EQ(drop.size(), 52u);
  EXPECT_EQ(drop[9], "Bob@DOORP");
  EXPECT_NE(drop[16].find('-'), std::string::npos) << "not written back: " << drop[16];
  EXPECT_EQ(PlayerNames(dir.path()), std::vector<std::string>{"Bob@DOORP"});
  EXPECT_NE(Log().find("127.0.0.1: board DOORP admitted Bob@DOORP"), std::string::npos) << Log();
}

// Behind the installed units: the same alias from two boards is two players;
// a caller of the standard form comes in while 300 connections that send
// nothing and one that sends its opening too slowly wait, and all of those
// are dropped in time without taking a node or harming the calls in progress.
TEST_F(RloginSetupTest, BoardsCallersAreKeptApartAndHalfOpenConnectionsHarmNoCall) {
  std::string socket_unit = Installed("lib/systemd/system/knowloft-rlogin.socket");
  std::string service_unit = Installed("lib/systemd/system/knowloft-rlogin@.service");
  EXPECT_EQ(RunProgram({"systemd-analyze", "verify", socket_unit, service_unit}), 0);
  std::vector<std::vector<std::string>> shown = ReadmeBlocks("ini", "Running a door server");
  ASSERT_EQ(shown.size(), 2u);
  for (const std::string& line : shown[0])
    EXPECT_NE(ReadFile(socket_unit).find(line + "\n"), std::string::npos) << line;
  for (std::string line : shown[1]) {
    line = std::regex_replace(line, std::regex("/usr/local/"), Installed(""));
    EXPECT_NE(ReadFile(service_unit).find(line + "\n"), std::string::npos) << line;
  }
  int port = FreePort();
  std::unique_ptr<Server> server = ServeAsSystemd(port);
  ASSERT_TRUE(Listening(port)) << Log();

  Connection tagged(port);
  tagged.Send(Opening("Bob", "[DOORP]Bob", "ansi-bbs/38400"));
  ASSERT_TRUE(PlayOneQuestion(tagged)) << tagged.received() << Log();
  EXPECT_EQ(tagged.received().front(), '\0') << "the opening is answered first";
  Connection synchronet(port);
  synchronet.Send(Opening("sesame", "Bob", "xtrn=KNOWLOFT"));
  ASSERT_TRUE(PlayOneQuestion(synchronet)) << synchronet.received() << Log();
  EXPECT_EQ(NodeDoorSysLine(dir.path(), 1, 10), "Bob@DOORP");
  EXPECT_EQ(NodeDoorSysLine(dir.path(), 2, 10), "Bob@SYNC");

  std::vector<std::unique_ptr<Connection>> half_open;
  for (int i = 0; i < 300; ++i)
    half_open.push_back(std::make_unique<Connection>(port, "127.0.0.5"));
  Connection slow(port, "127.0.0.5");
  slow.Send(std::string("\0Bo", 3));
  Connection standard(port);
  standard.Send(Opening("Dave", "open sesame", "vt100"));
  ASSERT_TRUE(standard.WaitFor("\x1b[6n")) << standard.received() << Log();
  EXPECT_EQ(NodeDoorSysLine(dir.path(), 3, 10), "Dave@PLAIN");
  EXPECT_FALSE(NodeTaken(dir.path(), 4)) << "a connection without an opening took a node";
  for (const auto& connection : half_open) ASSERT_TRUE(connection->Closed(10)) << Log();
  EXPECT_TRUE(slow.Closed(10));
  EXPECT_EQ(slow.received(),
            "\1This is a door server for boards' RLogin connections; the RLogin "
            "opening did not come in time.\r\n");
  EXPECT_NE(Log().find("127.0.0.5: dropped: the RLogin opening did not come in time"),
            std::string::npos);

  // The calls in progress go on as before.
  for (Connection* caller : {&tagged, &synchronet}) {
    caller->Send("E\r");
    EXPECT_TRUE(caller->WaitFor("Top Ten List?")) << caller->received();
  }
  std::vector<std::string> players = PlayerNames(dir.path());
  std::sort(players.begin(), players.end());
  EXPECT_EQ(players, (std::vector<std::string>{"Bob@DOORP", "Bob@SYNC"}));
}

// Three boards, one of each form, with twenty callers each at once, the
// same twenty aliases on every board: sixty players, each with the progress
// of its own call (the callers of the first board answer one question, of
// the second two, of the third three).
TEST_F(RloginSetupTest, SixtyCallersOfThreeBoardsAtOnceKeepTheirOwnProgress) {
  int port = FreePort();
  std::unique_ptr<Server> server = ServeAsSystemd(port, 60);
  ASSERT_TRUE(Listening(port)) << Log();
  struct Board {
    const char* tag;
    std::function<std::string(const std::string&)> opening;
    int answers;
  };
  const Board boards[] = {
      {"DOORP", [](const std::string& a) { return Opening(a, "[DOORP]" + a, "ansi"); }, 1},
      {"SYNC", [](const std::string& a) { return Opening("sesame", a, "xtrn=KNOWLOFT"); }, 2},
      {"PLAIN", [](const std::string& a) { return Opening(a, "open sesame", "vt100/9600"); }, 3},
  };
  struct Call {
    std::unique_ptr<Connection> line;
    int answers;
  };
  std::vector<Call> calls;
  for (const Board& board : boards)
    for (int i = 1; i <= 20; ++i) {
      calls.push_back({std::make_unique<Connection>(port), board.answers});
      calls.back().line->Send(board.opening("Player" + std::to_string(i)));
    }
  // Each step for every caller in turn: the doors run side by side.
  auto step = [&](const char* shown, const char* typed, int only_above = 0) {
    for (Call& call : calls) {
      if (call.answers < only_above) continue;
      ASSERT_TRUE(call.line->WaitFor(shown, 60)) << shown << "\n" << call.line->received() << Log();
      call.line->Send(typed);
    }
  };
  step("\x1b[6n", "\x1b[12;40R");
  step("Your choice please", "Y\r");
  step("to Continue", "\r");
  step("H = HELP", "1\r");
  for (int answer = 1; answer <= 3; ++answer) step("YOUR ANSWER", "A\r", answer);
  step("YOUR ANSWER", "Q\r");
  step("H = HELP", "E\r");
  step("Top Ten List?", "n");

  std::map<std::string, std::string> next_question;  // player: category 1's next question
  std::string file = ReadFile(dir.path() + "/PLAYERS.DAT");
  for (size_t at = 0; at + 64 <= file.size(); at += 64) {
    std::string name = file.substr(at, 30);
    name = name.substr(0, name.find_last_not_of(' ') + 1);
    EXPECT_FALSE(next_question.contains(name)) << name << " has two records";
    std::string number = file.substr(at + 30, 3);
    next_question[name] = number.substr(0, number.find(' '));
  }
  EXPECT_EQ(next_question.size(), 60u);
  for (const Board& board : boards)
    for (int i = 1; i <= 20; ++i) {
      std::string player = "Player" + std::to_string(i) + "@" + board.tag;
      EXPECT_EQ(next_question[player], std::to_string(board.answers + 1)) << player;
    }
}

// A wrong secret, an unknown board and a board calling from an address it
// may not use are each refused with one line and a log line naming the
// address; the secret is never logged; each failure slows the next attempt
// from that address down, and a right log-in still gets in.
TEST_F(RloginSetupTest, RefusesWithOneLineAndSlowsTheAddressDown) {
  int port = FreePort();
  std::unique_ptr<Server> server = ServeAsSystemd(port);
  ASSERT_TRUE(Listening(port)) << Log();
  struct Case {
    std::string opening;
    const char* from;
    std::string line;
    std::string logged;
  } cases[] = {
      {Opening("sesamE", "Carol", "ansi"), "127.0.0.1",
       "\1Your board's secret was not accepted by this door server.\r\n",
       "127.0.0.1: refused: wrong secret for board SYNC, PLAIN"},
      {Opening("Carol", "[NOPE]Carol", "ansi"), "127.0.0.1",
       "\1This door server does not know your board.\r\n",
       "127.0.0.1: refused: no tag-prefix board has the tag 'NOPE'"},
      {Opening("Carol", "[DOORP]Carol", "ansi"), "127.0.0.2",
       "\1Your board may not call this door server from this address.\r\n",
       "127.0.0.2: refused: board DOORP may not call from this address"},
  };
  for (const Case& c : cases) {
    Connection caller(port, c.from);
    caller.Send(c.opening);
    EXPECT_TRUE(caller.Closed(10)) << c.line;
    EXPECT_EQ(caller.received(), c.line);
    EXPECT_NE(Log().find(c.logged + "\n"), std::string::npos) << Log();
  }
  EXPECT_EQ(Log().find("sesamE"), std::string::npos) << "a secret was logged";
  EXPECT_FALSE(NodeTaken(dir.path(), 1));

  // Two failures from 127.0.0.1: the next attempt waits two seconds.
  auto start = std::chrono::steady_clock::now();
  Connection right(port);
  right.Send(Opening("sesame", "Carol", "ansi"));
  ASSERT_TRUE(right.WaitFor("\x1b[6n")) << right.received() << Log();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(NodeDoorSysLine(dir.path(), 1, 10), "Carol@SYNC");
}

// An admitted caller who finds every node taken, and a caller of a server
// whose door-server file is gone, each read one line and are let go.
TEST_F(RloginSetupTest, NoFreeNodeAndNoDoorServerFileAreSaidInOneLine) {
  int port = FreePort();
  std::unique_ptr<Server> server = ServeAsSystemd(port, 1);
  ASSERT_TRUE(Listening(port)) << Log();
  Connection first(port);
  first.Send(Opening("Bob", "[DOORP]Bob", "ansi"));
  ASSERT_TRUE(first.WaitFor("\x1b[6n")) << Log();
  Connection second(port);
  second.Send(Opening("Ann", "[DOORP]Ann", "ansi"));
  EXPECT_TRUE(second.Closed());
  EXPECT_EQ(second.received(),
            std::string(1, '\0') + "All 1 nodes are busy. Please call again later.\r\n");

  fs::remove(dir.path() + "/BOARDS.CFG");
  Connection third(port);
  third.Send(Opening("Ann", "[DOORP]Ann", "ansi"));
  EXPECT_TRUE(third.Closed());
  EXPECT_EQ(third.received(), "\1This door server is not set up for boards yet.\r\n");
  EXPECT_NE(Log().find("BOARDS.CFG is missing"), std::string::npos) << Log();
  EXPECT_TRUE(NodeTaken(dir.path(), 1)) << "the call in progress is still on";
}

}  // namespace
}  // namespace knowloft
