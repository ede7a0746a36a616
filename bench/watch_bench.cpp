// The caller's side of the watch benchmark (bench/watch.sh): a headless door
// with the caller on a socket pair and its watch socket in RUNDIR. Prints
// "name value" lines; not a test.
//
//   knowloft-bench-watch echo DIR RUNDIR ROUNDS -- DOOR ARGS...
//       at the menu's prompt, ROUNDS keys (a letter, then a
//       backspace, over and over) each timed from its send to its echo: the
//       median and 95th percentile in microseconds, with nobody watching,
//       with a watcher attached that never reads, and with one that reads
//       everything
//   knowloft-bench-watch idle DIR RUNDIR SECONDS -- DOOR ARGS...
//       the door's CPU seconds and voluntary context switches while it
//       waits at that prompt for SECONDS, its socket open and nobody there
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

class Door {
 public:
  Door(const std::string& dir, const std::string& run_dir, const std::vector<std::string>& argv) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) Fail("socketpair");
    pid_ = fork();
    if (pid_ < 0) Fail("fork");
    if (pid_ == 0) {
      dup2(fds[1], 3);
      close_range(4, ~0U, 0);
      if (chdir(dir.c_str()) != 0) _exit(126);
      setenv("KNOWLOFT_COM1", "fd:3", 1);
      setenv("TERM", "dumb", 1);
      setenv("KNOWLOFT_RUNTIME_DIR", run_dir.c_str(), 1);
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    close(fds[1]);
    fd_ = fds[0];
  }
  ~Door() {
    close(fd_);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  void Send(const std::string& bytes) {
    if (write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) Fail("send");
  }
  void WaitFor(const std::string& text) {
    auto deadline = Clock::now() + std::chrono::seconds(30);
    while (received_.find(text, consumed_) == std::string::npos) {
      if (Clock::now() > deadline) Fail("no \"" + text + "\" from the door");
      pollfd ready{fd_, POLLIN, 0};
      if (poll(&ready, 1, 100) == 1) {
        char buffer[65536];
        ssize_t got = read(fd_, buffer, sizeof buffer);
        if (got <= 0) Fail("the door hung up");
        received_.append(buffer, static_cast<size_t>(got));
      }
    }
    consumed_ = received_.find(text, consumed_) + text.size();
  }
  void ToTheMenu() {
    WaitFor("\x1b[6n");
    Send("\x1b[12;40R");
    WaitFor("Your choice please");
    Send("Y\r");
    WaitFor("to Continue");
    Send("\r");
    WaitFor("H = HELP");
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string received_;
  size_t consumed_ = 0;
};

int Watcher(const std::string& run_dir) {
  int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s/node2.sock", run_dir.c_str());
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Fail("connect");
  if (send(fd, "W", 1, 0) != 1) Fail("attach");
  return fd;
}

// Microseconds from each key's send to its echo.
std::vector<long> EchoTimes(Door& door, int rounds) {
  std::vector<long> times;
  for (int i = 0; i < rounds; ++i) {
    bool letter = i % 2 == 0;
    auto sent = Clock::now();
    door.Send(letter ? "x" : "\b");
    door.WaitFor(letter ? "x" : "\b \b");
    times.push_back(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent).count());
  }
  std::sort(times.begin(), times.end());
  return times;
}

void PrintTimes(const std::string& name, const std::vector<long>& times) {
  std::printf("%s_median_us %ld\n%s_p95_us %ld\n", name.c_str(), times[times.size() / 2],
              name.c_str(), times[times.size() * 95 / 100]);
}

int Echo(const std::string& dir, const std::string& run_dir, int rounds,
         const std::vector<std::string>& argv) {
  Door door(dir, run_dir, argv);
  door.ToTheMenu();
  EchoTimes(door, 20);  // warmed up
  PrintTimes("alone", EchoTimes(door, rounds));
  int never_reads = Watcher(run_dir);
  PrintTimes("watcher_never_reading", EchoTimes(door, rounds));
  close(never_reads);
  int reads = Watcher(run_dir);
  bool done = false;
  std::thread drain([&] {
    char buffer[8192];
    while (!done) {
      pollfd ready{reads, POLLIN, 0};
      if (poll(&ready, 1, 50) == 1 && recv(reads, buffer, sizeof buffer, 0) <= 0) return;
    }
  });
  PrintTimes("watcher_reading", EchoTimes(door, rounds));
  done = true;
  drain.join();
  close(reads);
  return 0;
}

std::vector<long> Usage(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  std::vector<std::string> fields;
  while (stat >> field) fields.push_back(field);
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  long switches = 0;
  for (std::string line; std::getline(status, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) switches = std::atol(line.c_str() + 24);
  return {std::atol(fields.at(13).c_str()) + std::atol(fields.at(14).c_str()), switches};
}

int Idle(const std::string& dir, const std::string& run_dir, int seconds,
         const std::vector<std::string>& argv) {
  Door door(dir, run_dir, argv);
  door.ToTheMenu();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  std::vector<long> before = Usage(door.pid());
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  std::vector<long> after = Usage(door.pid());
  std::printf("cpu_s %.3f\nwakeups %ld\n",
              static_cast<double>(after[0] - before[0]) / static_cast<double>(sysconf(_SC_CLK_TCK)),
              after[1] - before[1]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) try {
  std::vector<std::string> command;
  for (int i = 6; i < argc; ++i) command.push_back(argv[i]);
  std::string mode = argc > 1 ? argv[1] : "";
  if (argc > 6 && std::string(argv[5]) == "--" && mode == "echo")
    return Echo(argv[2], argv[3], std::atoi(argv[4]), command);
  if (argc > 6 && std::string(argv[5]) == "--" && mode == "idle")
    return Idle(argv[2], argv[3], std::atoi(argv[4]), command);
  std::fputs("usage: knowloft-bench-watch echo|idle DIR RUNDIR N -- DOOR ARGS...\n", stderr);
  return 2;
} catch (const std::exception& failure) {
  std::fprintf(stderr, "knowloft-bench-watch: %s\n", failure.what());
  return 1;
}
