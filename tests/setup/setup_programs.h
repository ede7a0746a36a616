// What the tests of the README's set-ups share: the build installed with
// cmake --install into a prefix of its own, a game directory laid out from
// it, programs run as servers, connections to them, and the nodes' files.
#pragma once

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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/door_process.h"
#include "support/exec_with.h"
#include "support/loopback_port.h"
#include "support/test_platform.h"

namespace knowloft::testing {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The README's lines that begin with `start`.
inline std::vector<std::string> ReadmeLines(const std::string& start) {
  std::vector<std::string> found;
  for (const std::string& line : Lines(ReadFile(KNOWLOFT_SOURCE_DIR "/README.md")))
    if (line.starts_with(start)) found.push_back(line);
  return found;
}

// The README's code blocks of one kind (```ini) in its section `section`
// (a "## " heading and what follows it up to the next one), each as its lines.
inline std::vector<std::vector<std::string>> ReadmeBlocks(const std::string& kind,
                                                          const std::string& section) {
  std::vector<std::vector<std::string>> blocks;
  bool in_section = false, inside = false;
  for (const std::string& line : Lines(ReadFile(KNOWLOFT_SOURCE_DIR "/README.md"))) {
    if (!inside && line.starts_with("## ")) in_section = line == "## " + section;
    if (!in_section) continue;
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
    ExecWith(argv, env);
  }
  ~Server() {
    ::kill(-pid_, SIGTERM);
    ::kill(pid_, SIGTERM);  // in case it had not made its session yet
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_;
};

// Runs `argv` to its end with `env` added to the environment; its output
// is dropped. The exit code, or -1 when it did not exit.
inline int RunProgram(const std::vector<std::string>& argv,
                      const std::map<std::string, std::string>& env = {}) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ExecWith(argv, env);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits until something listens on `port`, without connecting: a test
// connection would be a caller.
inline bool Listening(int port, int seconds = 10) {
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
inline bool Eventually(Check check, int seconds = 10) {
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
  // From `from` (another loopback address stands for another machine).
  explicit Connection(int port, const char* from = nullptr)
      : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (from) {
      sockaddr_in source{};
      source.sin_family = AF_INET;
      ::inet_pton(AF_INET, from, &source.sin_addr);
      ::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Connection() { HangUp(); }
  // Reads until `text` has arrived after what earlier waits found; false on
  // time-out or end of connection.
  bool WaitFor(const std::string& text, int seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    size_t found;
    while ((found = received_.find(text, consumed_)) == std::string::npos) {
      if (!connected_ || std::chrono::steady_clock::now() > deadline) return false;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[4096];
      ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) connected_ = false;
      if (n > 0) received_.append(buf, static_cast<size_t>(n));
    }
    consumed_ = found + text.size();
    return true;
  }
  // True when the server ends the connection within `seconds`.
  bool Closed(int seconds = 10) {
    WaitFor("never sent", seconds);
    return !connected_;
  }
  void Send(const std::string& bytes) {
    if (connected_) connected_ = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0;
  }
  void HangUp() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  const std::string& received() const { return received_; }

 private:
  int fd_;
  bool connected_ = false;
  std::string received_;
  size_t consumed_ = 0;  // what earlier waits found is not found again
};

// A node's lock is held while its door runs.
inline bool NodeTaken(const std::string& game_dir, int node) {
  std::string lock = game_dir + "/nodes/" + std::to_string(node) + "/NODE.LCK";
  int fd = ::open(lock.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return taken;
}

// The DOOR.SYS of a node, each line without its CR; empty when there is none.
inline std::vector<std::string> NodeDoorSys(const std::string& game_dir, int node) {
  std::vector<std::string> lines =
      Lines(ReadFile(game_dir + "/nodes/" + std::to_string(node) + "/DOOR.SYS"));
  for (std::string& line : lines)
    if (line.ends_with('\r')) line.pop_back();
  return lines;
}

// Line `number` (from 1) of a node's DOOR.SYS.
inline std::string NodeDoorSysLine(const std::string& game_dir, int node, size_t number) {
  std::vector<std::string> lines = NodeDoorSys(game_dir, node);
  return number <= lines.size() ? lines[number - 1] : "(no line " + std::to_string(number) + ")";
}

// A whole call from a real client on its terminal (`client`, answered by a
// caller's terminal): the ANSI question, the title, a sports question
// answered, back to the menu, the end and no top-ten list. The first text
// that did not come, or empty when all did.
inline std::string PlayAWholeCall(DoorProcess& client) {
  struct Step {
    const char* shown;
    const char* typed;
  };
  for (Step step : {Step{"Your choice please", "Y\r"}, Step{"to Continue", "\r"},
                    Step{"H = HELP", "1\r"}, Step{"YOUR ANSWER", "A\r"}, Step{"YOUR ANSWER", "Q\r"},
                    Step{"H = HELP", "E\r"}, Step{"Top Ten List?", "n"}, Step{"reloads.", ""}}) {
    if (!client.WaitFor(step.shown, 30)) return step.shown;
    client.Send(step.typed);
  }
  return "";
}

// One install for every test of a suite, as the README has the sysop do it.
// A failed install fails each test (a failure in SetUpTestSuite itself
// would only mark them skipped).
class InstalledSetupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new TempGameDir();
    installed_ = RunProgram({KNOWLOFT_CMAKE, "--install", KNOWLOFT_BUILD_DIR, "--prefix",
                             prefix_->path()}) == 0;
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }

  // The game directory laid out from the installed game files.
  void SetUp() override {
    ASSERT_TRUE(installed_) << "cmake --install into " << prefix_->path() << " failed";
    PutGameFiles(Installed("share/knowloft/game"), dir.path());
    std::filesystem::create_directory(dir.path() + "/bulletins");
  }

  static std::string Installed(const std::string& path) { return prefix_->path() + "/" + path; }
  std::string Log() const { return ReadFile(dir.path() + "/server.log"); }

  TempGameDir dir;
  inline static TempGameDir* prefix_ = nullptr;
  inline static bool installed_ = false;
};

}  // namespace knowloft::testing
