// A league of three boards on this machine, each with its own game
// directory and its own binkd on a loopback port: the hub listens, the
// members poll it. A caller plays on alpha; after an export, a poll and
// an import the hub and beta show the player, a caller on beta sees the
// standings from the menu, and beta's web page has them after the call.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/files.h"
#include "support/door_process.h"
#include "support/door_sys_fixture.h"
#include "support/loopback_port.h"
#include "support/test_platform.h"

extern char** environ;

namespace knowloft {
namespace {

namespace fs = std::filesystem;
using testing::DoorProcess;
using testing::FreePort;
using testing::TempGameDir;

std::string ReadFile(const fs::path& path) { return ReadWholeFile(path.string()); }

void WriteFile(const fs::path& path, const std::string& data) { ReplaceFile(path.string(), data); }

bool Listening(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return up;
}

// Starts a program (looked for on PATH); its process id, or -1.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// Runs a program to its end; its exit code (-1 when it did not end normally).
int RunToEnd(const std::vector<std::string>& args) {
  pid_t pid = Spawn(args);
  if (pid < 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Board {
  std::string name, tag, address;
  int port = 0;
};

class LeagueOverBinkdTest : public ::testing::Test {
 protected:
  LeagueOverBinkdTest() {
    for (Board* board : boards) board->port = FreePort();
    League(hub, {"init", "--league", "TRIV", "--board", hub.tag, "--address", hub.address,
                 "--inbound", Dir(hub) + "/in", "--hub"});
    for (const Board* member : {&alpha, &beta, &gamma}) {
      League(*member, {"init", "--league", "TRIV", "--board", member->tag, "--address",
                       member->address, "--inbound", Dir(*member) + "/in", "--hub-address",
                       hub.address, "--hub-key", Key(hub), "--hub-box", Dir(*member) + "/out"});
    }
    // Gamma made a key but the hub never took it into the roster.
    for (const Board* member : {&alpha, &beta})
      EXPECT_EQ(League(hub, {"roster", "add", member->tag, member->address, Key(*member),
                             Dir(hub) + "/out/" + member->name}),
                0);
    WriteBinkdConfigs();
    hub_binkd = Spawn({"binkd", "-s", Dir(hub) + "/binkd.cfg"});
    for (int tries = 0; tries < 100 && !Listening(hub.port); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~LeagueOverBinkdTest() override {
    if (hub_binkd > 0) {
      ::kill(hub_binkd, SIGTERM);
      ::waitpid(hub_binkd, nullptr, 0);
    }
  }

  std::string Dir(const Board& board) const { return root.path() + "/" + board.name; }
  std::string Key(const Board& board) const {
    return ReadFile(Dir(board) + "/LEAGUE/PUBLIC.KEY").substr(0, 64);
  }

  // knowloft-league in the board's directory at noon of `day`.
  int League(const Board& board, std::vector<std::string> args,
             const std::string& day = "2026-12-15") {
    fs::create_directories(Dir(board));
    // The clock alone: libfaketime would shift the file times as well. In
    // the sanitizers' build libfaketime is preloaded ahead of their runtime,
    // which they take for a fault unless told otherwise.
    args.insert(args.begin(),
                {"env", "NO_FAKE_STAT=1", "ASAN_OPTIONS=verify_asan_link_order=0", "faketime",
                 day + " 12:00:00", KNOWLOFT_LEAGUE_TOOL, "-d", Dir(board)});
    return RunToEnd(args);
  }
  int Poll(const Board& member) {
    return RunToEnd(
        {"timeout", "60", "binkd", "-p", "-P", hub.address, Dir(member) + "/binkd.cfg"});
  }

  std::string BinkdCommon(const Board& board) const {
    const std::string dir = Dir(board);
    for (const char* sub : {"/in", "/in-unsecure", "/binkd-tmp", "/outbound"})
      fs::create_directories(dir + sub);
    return "domain fidonet " + dir + "/outbound 21\n" + "address " + board.address + "@fidonet\n" +
           "sysname \"" + board.tag + "\"\nsysop \"Sysop\"\nlocation \"Here\"\n" +
           "nodeinfo 115200,TCP,BINKP\nlog " + dir + "/binkd.log\nloglevel 4\n" + "iport " +
           std::to_string(board.port) + "\noport " + std::to_string(hub.port) + "\n" + "inbound " +
           dir + "/in\ninbound-nonsecure " + dir + "/in-unsecure\n" + "temp-inbound " + dir +
           "/binkd-tmp\npid-file " + dir + "/binkd.pid\n";
  }
  void WriteBinkdConfigs() {
    std::string config = BinkdCommon(hub);
    for (const Board* member : {&alpha, &beta}) {
      fs::create_directories(Dir(hub) + "/out/" + member->name);
      config += "node " + member->address + "@fidonet - pw" + member->tag + " h " + Dir(hub) +
                "/out/" + member->name + "\n";
    }
    WriteFile(Dir(hub) + "/binkd.cfg", config);
    for (const Board* member : {&alpha, &beta}) {
      fs::create_directories(Dir(*member) + "/out");
      WriteFile(Dir(*member) + "/binkd.cfg", BinkdCommon(*member) + "node " + hub.address +
                                                 "@fidonet 127.0.0.1:" + std::to_string(hub.port) +
                                                 " pw" + member->tag + " - " + Dir(*member) +
                                                 "/out\n");
    }
  }

  // A caller plays a question of sports on alpha and leaves.
  void CallerPlaysOnAlpha() {
    const std::string dir = Dir(alpha);
    PutCallersNode(dir);
    DoorProcess caller(KNOWLOFT_BINARY, {"door.cfg"}, dir,
                       {{"KNOWLOFT_COM1", "fd:3"}, {"TERM", "dumb"}});
    ASSERT_TRUE(PlayToTheMenu(caller));
    caller.Send("1\r");
    ASSERT_TRUE(caller.WaitFor("YOUR ANSWER"));
    caller.Send("Q\r");
    ASSERT_TRUE(caller.WaitFor("H = HELP"));
    caller.Send("E\r");
    ASSERT_TRUE(caller.WaitFor("Top Ten List?", 30));
    caller.Send("n");
    EXPECT_EQ(caller.Wait(), 0);
    ASSERT_EQ(ReadFile(dir + "/PLAYERS.DAT").substr(0, 8), "JOHN DOE");
    // Played in the December the exchange runs in (its clock is faked).
    ASSERT_EQ(RunToEnd({"touch", "-d", "2026-12-02 12:00:00", dir + "/PLAYERS.DAT"}), 0);
  }
  // The board's game directory with a caller's DOOR.SYS on COM1.
  static void PutCallersNode(const std::string& dir) {
    testing::PutGameFiles(KNOWLOFT_DATA_DIR, dir);
    fs::create_directories(dir + "/bulletins");
    std::vector<std::string> lines = testing::DoorSysLines();
    lines[0] = "COM1:";
    WriteFile(dir + "/DOOR.SYS", JoinCrLf(lines));
    WriteFile(dir + "/door.cfg", dir + "/DOOR.SYS\r\nTest BBS\r\nSam\r\nSysop\r\n");
  }

  std::string Players(const Board& board) {
    const std::string json = ReadFile(Dir(board) + "/LEAGUE.JSON");
    return json.substr(json.find("\"boards\""));
  }
  std::vector<fs::path> Files(const std::string& dir) {
    std::vector<fs::path> files;
    if (fs::exists(dir))
      for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
  }

  TempGameDir root;
  Board hub{"hub", "HUB", "21:1/1"}, alpha{"alpha", "ALPHA", "21:1/2"},
      beta{"beta", "BETA", "21:1/3"}, gamma{"gamma", "GAMMA", "21:1/4"};
  Board* boards[4] = {&hub, &alpha, &beta, &gamma};
  pid_t hub_binkd = -1;
};

TEST_F(LeagueOverBinkdTest, APlayerReachesEveryBoardAndNothingForgedOrStaleChangesTheStandings) {
  ASSERT_TRUE(Listening(hub.port)) << ReadFile(Dir(hub) + "/binkd.log");
  CallerPlaysOnAlpha();
  // A packet of last month, kept back to be replayed later.
  ASSERT_EQ(League(alpha, {"export"}, "2026-11-20"), 0);
  fs::rename(Files(Dir(alpha) + "/out").at(0), Dir(alpha) + "/november.klp");
  const std::string november = ReadFile(Dir(alpha) + "/november.klp");

  // Day 3: alpha exports and polls, the hub imports; beta is offline.
  ASSERT_EQ(League(alpha, {"export"}, "2026-12-03"), 0);
  ASSERT_EQ(Poll(alpha), 0) << ReadFile(Dir(alpha) + "/binkd.log");
  ASSERT_EQ(League(hub, {"import"}, "2026-12-03"), 0) << ReadFile(Dir(hub) + "/LEAGUE.LOG");
  EXPECT_NE(Players(hub).find("\"name\": \"JOHN DOE\", \"board\": \"ALPHA\""), std::string::npos);

  // Day 10: again; beta has been offline for a week and catches up now.
  ASSERT_EQ(League(alpha, {"export"}, "2026-12-10"), 0);
  ASSERT_EQ(Poll(alpha), 0);
  ASSERT_EQ(League(hub, {"import"}, "2026-12-10"), 0);
  ASSERT_EQ(Poll(beta), 0) << ReadFile(Dir(beta) + "/binkd.log");
  ASSERT_EQ(League(beta, {"import"}, "2026-12-10"), 0) << ReadFile(Dir(beta) + "/LEAGUE.LOG");
  EXPECT_NE(Players(beta).find("\"name\": \"JOHN DOE\", \"board\": \"ALPHA\""), std::string::npos);
  EXPECT_NE(ReadFile(Dir(beta) + "/KNLFT1L.BLT").find("1. JOHN DOE (ALPHA)"), std::string::npos);
  // Both of the week's packets arrived; the newest is the one held.
  EXPECT_EQ(ReadFile(Dir(beta) + "/LEAGUE/HELD/ALPHA.202612.KLP"),
            ReadFile(Dir(hub) + "/LEAGUE/HELD/ALPHA.202612.KLP"));

  // A caller on beta sees the standings from the menu.
  {
    PutCallersNode(Dir(beta));
    DoorProcess caller(KNOWLOFT_BINARY, {"door.cfg"}, Dir(beta),
                       {{"KNOWLOFT_COM1", "fd:3"}, {"TERM", "dumb"}});
    ASSERT_TRUE(PlayToTheMenu(caller));
    ASSERT_TRUE(caller.WaitFor("L = LEAGUE STANDINGS"));
    caller.Send("L\r");
    EXPECT_TRUE(caller.WaitFor("JOHN DOE (ALPHA)"));
    caller.Send("\r");
    ASSERT_TRUE(caller.WaitFor("H = HELP"));
    caller.Send("E\r");
    ASSERT_TRUE(caller.WaitFor("Top Ten List?", 30));
    caller.Send("n");
    EXPECT_EQ(caller.Wait(), 0);
  }
  // The closing's web page carries the league's standings.
  EXPECT_NE(ReadFile(Dir(beta) + "/web/knowloft.html").find("JOHN DOE (ALPHA)"), std::string::npos);
  EXPECT_NE(ReadFile(Dir(beta) + "/web/knowloft.json")
                .find("\"name\": \"JOHN DOE\", \"board\": \"ALPHA\""),
            std::string::npos);

  // Through the mailer to the hub: one byte altered, a board outside the
  // roster, last month's packet again, a cut packet; and 100 MB in the box.
  const std::string held = ReadFile(Dir(hub) + "/LEAGUE/HELD/ALPHA.202612.KLP");
  std::string altered = held;
  ASSERT_NE(altered.find("JOHN DOE"), std::string::npos) << held;
  altered[altered.find("JOHN DOE")] = 'X';
  ASSERT_EQ(League(gamma, {"export"}, "2026-12-11"), 0);
  fs::rename(Files(Dir(gamma) + "/out").at(0), Dir(alpha) + "/out/foreign.klp");
  WriteFile(Dir(alpha) + "/out/altered.klp", altered);
  WriteFile(Dir(alpha) + "/out/replayed.klp", november);
  WriteFile(Dir(alpha) + "/out/cut.klp", held.substr(0, held.size() - 40));
  ASSERT_EQ(Poll(alpha), 0);
  {
    std::ofstream big(Dir(hub) + "/in/big.klp", std::ios::binary);
    big.seekp(100 << 20);
    big.put('x');
  }
  const std::string before = Players(hub);
  const size_t beta_box = Files(Dir(hub) + "/out/beta").size();
  EXPECT_EQ(League(hub, {"import"}, "2026-12-11"), 1);  // some were refused
  EXPECT_EQ(Players(hub), before);
  EXPECT_EQ(Files(Dir(hub) + "/out/beta").size(), beta_box);  // nothing handed on
  const std::string log = ReadFile(Dir(hub) + "/LEAGUE.LOG");
  const std::pair<const char*, const char*> expected[] = {
      {"altered.klp from board ALPHA", "not signed with the board's key"},
      {"foreign.klp from board GAMMA", "outside the roster"},
      {"replayed.klp from board ALPHA", "month 2026-11"},
      {"cut.klp from board ?", "no signature"},
      {"big.klp from board ?", "more than a league file may hold"},
  };
  for (const auto& [file, why] : expected) {
    const size_t at = log.find(file);
    ASSERT_NE(at, std::string::npos) << file << "\n" << log;
    EXPECT_NE(log.substr(at, log.find('\n', at) - at).find(why), std::string::npos) << file;
    const std::string name = std::string(file).substr(0, std::string(file).find(' '));
    EXPECT_TRUE(fs::exists(Dir(hub) + "/in/bad/" + name)) << name;
    EXPECT_TRUE(fs::exists(Dir(hub) + "/in/bad/" + name + ".why")) << name;
  }
  EXPECT_EQ(fs::file_size(Dir(hub) + "/in/bad/big.klp"), (100u << 20) + 1);
}

// The README's systemd blocks, line by line, are in the units cmake --install
// puts where systemd finds them, and systemd takes the units.
TEST(LeagueUnits, TheInstalledServiceAndTimerAreTheReadmesAndSystemdTakesThem) {
  TempGameDir prefix;
  ASSERT_EQ(RunToEnd({KNOWLOFT_CMAKE, "--install", KNOWLOFT_BUILD_DIR, "--prefix", prefix.path()}),
            0);
  const std::string units = prefix.path() + "/lib/systemd/system/";
  EXPECT_EQ(RunToEnd({"systemd-analyze", "verify", units + "knowloft-league.service",
                      units + "knowloft-league.timer"}),
            0);
  const std::string installed =
      ReadFile(units + "knowloft-league.service") + ReadFile(units + "knowloft-league.timer");
  std::istringstream readme(ReadFile(KNOWLOFT_SOURCE_DIR "/README.md"));
  int lines = 0;
  bool inside = false;
  for (std::string line; std::getline(readme, line);) {
    if (line == "```systemd" || (inside && line == "```")) {
      inside = !inside;
    } else if (inside) {
      const std::string here =
          std::regex_replace(line, std::regex("/usr/local/"), prefix.path() + "/");
      EXPECT_NE(installed.find(here + "\n"), std::string::npos) << line;
      ++lines;
    }
  }
  EXPECT_GE(lines, 12);
}

}  // namespace
}  // namespace knowloft
