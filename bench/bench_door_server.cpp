// The door server's benchmark (bench/door_server.sh): CALLERS callers
// connect at once to a listening set-up (telnet or RLogin) and each plays to
// the menu; prints how many calls a second reached the menu and the mean
// proportional set size of a connected node's door, one "name value" pair a
// line. Not a test: it asserts nothing and prints figures.
//
//   bench_door_server PORT GAMEDIR CALLERS telnet|rlogin
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The received text holds only what has not yet been matched, and step counts the prompts already
// answered; at kStepCount the caller has reached the menu.
struct Caller {
  int fd = -1;
  std::string received;
  size_t step = 0;
};

struct Step {
  const char* shown;
  const char* typed;
};
// The prompts are awaited strictly in this order. The last entry types nothing: seeing it is
// enough to finish, and the door is left waiting at the menu.
const Step kSteps[] = {{"\x1b[6n", "\x1b[12;40R"},
                       {"Your choice please", "Y\r"},
                       {"to Continue", "\r"},
                       {"H = HELP", ""}};
constexpr size_t kStepCount = sizeof kSteps / sizeof kSteps[0];

int Connect(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    perror("connect");
    std::exit(1);
  }
  return fd;
}

// Moves every caller on as far as what it has received allows.
void Advance(Caller& caller) {
  // A loop, since one read may bring several prompts. A prompt split between two reads stays in
  // the buffer and is found once its remainder is appended.
  while (caller.step < kStepCount &&
         caller.received.find(kSteps[caller.step].shown) != std::string::npos) {
    // Drops everything through the end of the match, so a later step can't match earlier output:
    // with "ab", the 4-byte first prompt and "cd" received, 2 + 4 bytes go and "cd" stays.
    caller.received.erase(0, caller.received.find(kSteps[caller.step].shown) +
                                 std::string(kSteps[caller.step].shown).size());
    std::string typed = kSteps[caller.step].typed;
    if (!typed.empty()) (void)!write(caller.fd, typed.data(), typed.size());
    ++caller.step;
  }
}

// The mean PSS in kB of the doors running in `game_dir`.
double MeanDoorPss(const std::string& game_dir, int* doors) {
  char real[4096];
  // The kernel reports a process's cwd as a resolved absolute path, so the directory is resolved
  // too; a relative or symlinked name would never compare equal.
  std::string wanted = realpath(game_dir.c_str(), real) ? real : game_dir;
  DIR* proc = opendir("/proc");
  long total = 0;
  *doors = 0;
  while (dirent* entry = readdir(proc)) {
    std::string pid = entry->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream comm("/proc/" + pid + "/comm");
    std::string name;
    std::getline(comm, name);
    char cwd[4096];
    ssize_t n = readlink(("/proc/" + pid + "/cwd").c_str(), cwd, sizeof cwd - 1);
    // A process that ended during the scan, or whose cwd may not be read, gives n <= 0 and is
    // passed over. readlink adds no terminating NUL, so n sets the length.
    if (name != "knowloft" || n <= 0 || std::string(cwd, static_cast<size_t>(n)) != wanted)
      continue;
    std::ifstream rollup("/proc/" + pid + "/smaps_rollup");
    for (std::string line; std::getline(rollup, line);)
      if (line.starts_with("Pss:")) {
        // Skips the four characters of "Pss:"; atol passes over the padding and stops at the unit.
        total += std::atol(line.c_str() + 4);
        ++*doors;
      }
  }
  closedir(proc);
  return *doors ? static_cast<double>(total) / *doors : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: bench_door_server PORT GAMEDIR CALLERS telnet|rlogin\n");
    return 2;
  }
  int port = std::atoi(argv[1]);
  std::string game_dir = argv[2];
  int count = std::atoi(argv[3]);
  bool rlogin = std::string(argv[4]) == "rlogin";
  std::vector<Caller> callers(static_cast<size_t>(count));
  // Started before the first connect, so the rate includes setting up the connections.
  auto start = Clock::now();
  for (size_t i = 0; i < callers.size(); ++i) {
    callers[i].fd = Connect(port);
    if (rlogin) {
      // The NULs are added as single chars because a string literal would be cut short at one.
      // Caller 0 sends NUL, "caller0", NUL, "[BENCH]caller0", NUL, "ansi/38400", NUL.
      std::string opening = std::string(1, '\0') + "caller" + std::to_string(i) + '\0' +
                            "[BENCH]caller" + std::to_string(i) + '\0' + "ansi/38400" + '\0';
      (void)!write(callers[i].fd, opening.data(), opening.size());
    }
  }
  size_t at_menu = 0;
  while (at_menu < callers.size()) {
    if (Clock::now() - start > std::chrono::seconds(120)) {
      std::fprintf(stderr, "only %zu of %d callers reached the menu\n", at_menu, count);
      return 1;
    }
    std::vector<pollfd> fds;
    // Built in the order of callers, so fds[i] belongs to callers[i] below.
    for (const Caller& caller : callers) fds.push_back({caller.fd, POLLIN, 0});
    poll(fds.data(), fds.size(), 100);
    // Counted afresh on each pass, as callers already at the menu are visited again.
    at_menu = 0;
    for (size_t i = 0; i < callers.size(); ++i) {
      if (fds[i].revents & POLLIN) {
        char buffer[65536];
        ssize_t n = read(callers[i].fd, buffer, sizeof buffer);
        if (n > 0) callers[i].received.append(buffer, static_cast<size_t>(n));
      }
      Advance(callers[i]);
      at_menu += callers[i].step == kStepCount;
    }
  }
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  int doors = 0;
  // Measured while the sockets are still open, and after the elapsed time is taken, so the /proc
  // scan doesn't lower the rate.
  double pss = MeanDoorPss(game_dir, &doors);
  std::printf("calls_to_menu_per_second %.1f\n", count / seconds);
  std::printf("doors %d\n", doors);
  std::printf("pss_per_node_kB %.0f\n", pss);
  for (Caller& caller : callers) close(caller.fd);
  return 0;
}
