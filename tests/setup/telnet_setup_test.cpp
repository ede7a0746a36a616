// The README's telnet set-ups as a sysop runs them: the build installed with
// cmake --install into a prefix of its own, a game directory laid out from
// it, the door behind the README's socat line and behind the installed
// systemd service, and the real telnet client as the caller.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "support/caller_terminal.h"
#include "support/door_process.h"
#include "support/loopback_port.h"
#include "support/test_platform.h"

namespace knowloft {
namespace {

namespace fs = std::filesystem;
using testing::CallerTerminal;
using testing::DoorProcess;
using testing::FreePort;
using testing::TempGameDir;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The README's lines that begin with `start`.
std::vector<std::string> ReadmeLines(const std::string& start) {
  std::vector<std::string> found;
  for (const std::string& line : Lines(ReadFile(KNOWLOFT_SOURCE_DIR "/README.md")))
    if (line.starts_with(start)) found.push_back(line);
  return found;
}

// The README's code blocks of one kind (```ini), each as its lines.
std::vector<std::vector<std::string>> ReadmeBlocks(const std::string& kind) {
  std::vector<std::vector<std::string>> blocks;
  bool inside = false;
  for (const std::string& line : Lines(ReadFile(KNOWLOFT_SOURCE_DIR "/README.md"))) {
    if (!inside && line == "```" + kind) {
      blocks.emplace_back();
      inside = true;
    } else if (inside && line == "```") {
      inside = false;
    } else if (inside) {
      blocks.back().push_back(line);
    }
  }
  return blocks;
}

// A program run in a session of its own, so that ending it ends everything
// it started; its standard output and error go to `log`.
class Server {
 public:
  Server(const std::vector<std::string>& argv, const std::string& dir,
         const std::map<std::string, std::string>& env, const std::string& log) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    ::setsid();
    int null = ::open("/dev/null", O_RDONLY);
    int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(null, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ~Server() {
    ::kill(-pid_, SIGTERM);
    ::kill(pid_, SIGTERM);  // in case it had not made its session yet
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_;
};

int RunProgram(const std::vector<std::string>& argv) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits until something listens on `port`, without connecting: a test
// connection would be a caller.
bool Listening(int port, int seconds = 10) {
  char hex[8];
  std::snprintf(hex, sizeof hex, ":%04X", port);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    for (const std::string& line : Lines(ReadFile("/proc/net/tcp") + ReadFile("/proc/net/tcp6"))) {
      std::istringstream fields(line);
      std::string slot, local, remote, state;
      fields >> slot >> local >> remote >> state;
      if (local.ends_with(hex) && state == "0A") return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

template <typename Check>
bool Eventually(Check check, int seconds = 10) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!check()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A bare connection to the server, reading what the door sends.
class Connection {
 public:
  explicit Connection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Connection() { HangUp(); }
  // Reads until `text` has arrived; false on time-out or end of connection.
  bool WaitFor(const std::string& text, int seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (received_.find(text) == std::string::npos) {
      if (!connected_ || std::chrono::steady_clock::now() > deadline) return false;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[4096];
      ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) connected_ = false;
      if (n > 0) received_.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  // True when the server ends the connection within `seconds`.
  bool Closed(int seconds = 10) {
    WaitFor("never sent", seconds);
    return !connected_;
  }
  void HangUp() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  bool connected_ = false;
  std::string received_;
};

// A node's lock is held while its door runs.
bool NodeTaken(const std::string& game_dir, int node) {
  std::string lock = game_dir + "/nodes/" + std::to_string(node) + "/NODE.LCK";
  int fd = ::open(lock.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return taken;
}

// The DOOR.SYS of a node, each line without its CR; empty when there is none.
std::vector<std::string> NodeDoorSys(const std::string& game_dir, int node) {
  std::vector<std::string> lines =
      Lines(ReadFile(game_dir + "/nodes/" + std::to_string(node) + "/DOOR.SYS"));
  for (std::string& line : lines)
    if (line.ends_with('\r')) line.pop_back();
  return lines;
}

// Line `number` (from 1) of a node's DOOR.SYS.
std::string NodeDoorSysLine(const std::string& game_dir, int node, size_t number) {
  std::vector<std::string> lines = NodeDoorSys(game_dir, node);
  return number <= lines.size() ? lines[number - 1] : "(no line " + std::to_string(number) + ")";
}

// One install for every test, as the README has the sysop do it.
class TelnetSetupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new TempGameDir();
    ASSERT_EQ(
        RunProgram({KNOWLOFT_CMAKE, "--install", KNOWLOFT_BUILD_DIR, "--prefix", prefix_->path()}),
        0);
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }

  // The game directory laid out from the installed game files.
  TelnetSetupTest() {
    for (const auto& entry : fs::directory_iterator(Installed("share/knowloft/game")))
      fs::copy_file(entry.path(), dir.path() + "/" + entry.path().filename().string());
    fs::create_directory(dir.path() + "/bulletins");
  }

  static std::string Installed(const std::string& path) { return prefix_->path() + "/" + path; }
  std::string Log() const { return ReadFile(dir.path() + "/server.log"); }

  TempGameDir dir;
  static TempGameDir* prefix_;
};

TempGameDir* TelnetSetupTest::prefix_ = nullptr;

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
  std::vector<std::string> socat = ReadmeLines("socat TCP-LISTEN:");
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
  // A whole call: the ANSI question, the title, a sports question answered,
  // back to the menu, the end and no top-ten list.
  struct Step {
    const char* shown;
    const char* typed;
  };
  for (Step step : {Step{"Your choice please", "Y\r"}, Step{"to Continue", "\r"},
                    Step{"H = HELP", "1\r"}, Step{"YOUR ANSWER", "A\r"}, Step{"YOUR ANSWER", "Q\r"},
                    Step{"H = HELP", "E\r"}, Step{"Top Ten List?", "n"}, Step{"reloads.", ""}}) {
    ASSERT_TRUE(telnet.WaitFor(step.shown, 30)) << step.shown << "\n" << Log();
    telnet.Send(step.typed);
  }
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
  std::vector<std::vector<std::string>> shown = ReadmeBlocks("ini");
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
