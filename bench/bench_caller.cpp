// The caller's side of the screen-file benchmark (bench/screen_file.sh): starts
// a door (or `cat`) with the caller on a socket pair, plays to the title
// screen and reports what it measured on standard output, one "name value"
// pair a line. Not a test: it asserts nothing and prints figures.
//
//   bench_caller screen DIR RUNS headless|terminal unix|tcp [utf8] [viewer]
//                -- DOOR ARGS...
//       sends of DIR/0001.DAT: milliseconds from the file's first bytes to
//       its end marker as the caller receives them, from the door and from
//       `cat` of the same bytes (those the door sent) into the same kind of
//       socket, taking turns; the medians of RUNS calls each (the caller on
//       a Unix socket pair, or on a TCP connection through the loopback
//       address). With utf8 the caller takes UTF-8; with viewer the file is
//       DIR/HELP.DAT shown by the question screen's H, timed from the key to
//       the end marker (and to the first marker: first_ms)
//   bench_caller play DIR close|save -- COMMAND...
//       one whole call: to the menu, then either E at once (the closing
//       looks up the caller's stored score) or category 1, Q (a load and a
//       save) and E; the top-ten question is answered N
//   bench_caller start DIR RUNS -- DOOR ARGS...
//       milliseconds from the fork that starts the door to its first byte
//       on the socket, against `cat` of a small file started the same way;
//       medians of RUNS starts each
//   bench_caller keys DIR COUNT headless|terminal -- COMMAND...
//       COUNT keys typed in one go at the title's ENTER prompt, then ENTER;
//       returns when the door has taken them all and shows the menu
//   bench_caller idle DIR NODES -- DOOR ARGS...
//       NODES doors waiting at the title's ENTER prompt: their mean
//       proportional set size and private memory in kB
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kBeginMarker = "KNOWLOFT-BENCH-BEGIN";
constexpr const char* kEndMarker = "KNOWLOFT-BENCH-END";
constexpr const char* kClear = "\x1b[2J";  // the title screen is cleared first

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// Both ends of a TCP connection through the loopback address.
void LoopbackPair(int fds[2]) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  auto* any = reinterpret_cast<sockaddr*>(&address);
  if (listener < 0 || bind(listener, any, size) != 0 || listen(listener, 1) != 0 ||
      getsockname(listener, any, &size) != 0)
    Fail("loopback listener");
  fds[0] = socket(AF_INET, SOCK_STREAM, 0);
  if (fds[0] < 0 || connect(fds[0], any, size) != 0) Fail("loopback connect");
  fds[1] = accept(listener, nullptr, nullptr);
  if (fds[1] < 0) Fail("loopback accept");
  close(listener);
}

struct Line {
  bool terminal = false;   // the door has a sysop terminal
  bool tcp = false;        // the caller is on TCP, not on a Unix socket pair
  bool utf8 = false;       // the caller's terminal takes UTF-8
  bool on_stdout = false;  // the socket is the program's standard output (cat)
};

Line LineOf(const std::string& console, const std::string& socket) {
  return {console == "terminal", socket == "tcp"};
}

// One program with the caller on the other end of a socket (descriptor 3 in
// the program); with a sysop terminal its stdio is a pseudo-terminal that
// is read and thrown away, as a terminal would show it.
class Call {
 public:
  Call(const std::string& dir, const std::vector<std::string>& argv, Line line) {
    int fds[2];
    if (line.tcp)
      LoopbackPair(fds);
    else if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
      Fail("socketpair");
    bool terminal = line.terminal;
    int slave = -1;
    if (terminal) {
      winsize size{25, 80, 0, 0};
      if (openpty(&terminal_, &slave, nullptr, nullptr, &size) != 0) Fail("openpty");
    }
    pid_ = fork();
    if (pid_ < 0) Fail("fork");
    if (pid_ == 0) Child(dir, argv, fds[1], slave, line);
    close(fds[1]);
    if (slave >= 0) close(slave);
    socket_ = fds[0];
  }
  ~Call() {
    if (socket_ >= 0) close(socket_);
    if (terminal_ >= 0) close(terminal_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Reads until `text` arrives after what earlier waits consumed; gives the
  // moment the read that completed it returned.
  Clock::time_point WaitFor(const std::string& text, int seconds = 30) {
    auto deadline = Clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      size_t at = received_.find(text, searched_);
      if (at != std::string::npos) {
        searched_ = consumed_ = at + text.size();
        return last_read_;
      }
      searched_ = std::max(consumed_, received_.size() - std::min(received_.size(), text.size()));
      if (Clock::now() > deadline) Fail("no \"" + text + "\" from the door");
      ReadSome(100);
    }
  }
  // Reads until the program closes its end.
  void WaitForEnd(int seconds = 60) {
    auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (!ended_) {
      if (Clock::now() > deadline) Fail("the program did not end");
      ReadSome(100);
    }
  }
  // What arrived from `from` (a position) up to the end of the last wait.
  std::string ReceivedBetween(size_t from, size_t to) const {
    return received_.substr(from, to - from);
  }
  size_t consumed() const { return consumed_; }
  // Reads until `count` copies of `byte` have arrived after the last wait.
  void WaitForCount(char byte, size_t count, int seconds = 60) {
    auto deadline = Clock::now() + std::chrono::seconds(seconds);
    size_t seen = 0, from = consumed_;
    while (seen < count) {
      seen += std::count(received_.begin() + from, received_.end(), byte);
      from = received_.size();
      if (seen >= count) break;
      if (Clock::now() > deadline) Fail("the door did not answer every key");
      ReadSome(100);
    }
    consumed_ = searched_ = received_.size();
  }
  // Sends `bytes` while taking in what the door sends meanwhile (the bells
  // of refused keys, say), so that neither end waits forever on a full socket.
  void Send(const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
      pollfd p{socket_, POLLIN | POLLOUT, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      if (p.revents & (POLLIN | POLLHUP)) ReadSome(0);
      if (!(p.revents & POLLOUT)) continue;
      ssize_t n = send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_DONTWAIT);
      if (n < 0 && errno != EAGAIN && errno != EINTR) Fail("send");
      if (n > 0) sent += static_cast<size_t>(n);
    }
  }
  // Hangs up and waits for the program to end (it writes its drop file back).
  void ExpectEnd() { expect_end_ = true; }
  void HangUp() {
    close(socket_);
    socket_ = -1;
    for (int i = 0; i < 300 && pid_ > 0; ++i) {
      DrainTerminal();
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  pid_t pid() const { return pid_; }
  Clock::time_point last_read() const { return last_read_; }

  // Plays the door from its start to the title screen, in two steps so that
  // many doors can wait out their ANSI detection together.
  void AnswerAnsiDetection() {
    WaitFor("\x1b[6n");
    Send("\x1b[12;40R");
  }
  void AnswerAnsiQuestion() {
    WaitFor("Your choice please");
    Send("Y\r");
  }
  void PlayToTitle() {
    AnswerAnsiDetection();
    AnswerAnsiQuestion();
  }

 private:
  [[noreturn]] static void Child(const std::string& dir, const std::vector<std::string>& argv,
                                 int socket, int slave, Line line) {
    int null = open("/dev/null", O_RDWR);
    dup2(socket, 3);
    if (slave >= 0) {
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, 0);
      dup2(slave, 1);
      setenv("TERM", "xterm", 1);
    } else {
      dup2(null, 0);
      dup2(null, 1);
      setenv("TERM", "dumb", 1);
    }
    if (line.on_stdout) dup2(socket, 1);
    dup2(null, 2);
    setenv("KNOWLOFT_COM1", "fd:3", 1);
    if (line.utf8) setenv("KNOWLOFT_CHARSET", "utf8", 1);
    for (int fd = 4; fd < 64; ++fd) close(fd);
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }

  void ReadSome(int timeout_ms) {
    pollfd fds[2] = {{socket_, POLLIN, 0}, {terminal_, POLLIN, 0}};
    if (poll(fds, terminal_ >= 0 ? 2 : 1, timeout_ms) <= 0) return;
    if (fds[1].revents) DrainTerminal();
    if (!(fds[0].revents & (POLLIN | POLLHUP))) return;
    static char buffer[1 << 18];
    ssize_t n = read(socket_, buffer, sizeof buffer);
    last_read_ = Clock::now();
    if (n <= 0 && expect_end_) {
      ended_ = true;
      return;
    }
    if (n <= 0) Fail("the door hung up");
    received_.append(buffer, static_cast<size_t>(n));
  }
  void DrainTerminal() {
    char buffer[1 << 16];
    for (;;) {
      pollfd p{terminal_, POLLIN, 0};
      if (terminal_ < 0 || poll(&p, 1, 0) <= 0 || read(terminal_, buffer, sizeof buffer) <= 0)
        return;
    }
  }

  pid_t pid_ = -1;
  int socket_ = -1, terminal_ = -1;
  std::string received_;
  size_t consumed_ = 0, searched_ = 0;
  Clock::time_point last_read_;
  bool expect_end_ = false, ended_ = false;
};

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::vector<std::string> CommandAfterDashes(int argc, char** argv, int from) {
  std::vector<std::string> command;
  for (int i = from; i < argc; ++i)
    if (std::string(argv[i]) != "--" || !command.empty()) command.push_back(argv[i]);
  if (command.empty()) Fail("no command after --");
  return command;
}

struct Sent {
  double first_ms = 0;  // from the start (the first marker, or the key) to the first marker
  double last_ms = 0;   // from the start to the end marker
  std::string bytes;    // what the caller received, markers included
};

// Plays from the title to the question screen of category 1.
void PlayToQuestion(Call& call) {
  call.WaitFor("to Continue");
  call.Send("\r");
  call.WaitFor("H = HELP");
  call.Send("1\r");
  call.WaitFor("YOUR ANSWER");
}

// One call's send of the screen file: raw as the title screen, from its
// first marker; or through the text viewer, from the caller's H.
Sent DoorSends(const std::string& dir, Line line, bool viewer,
               const std::vector<std::string>& door) {
  Call call(dir, door, line);
  call.PlayToTitle();
  Clock::time_point start;
  if (viewer) {
    PlayToQuestion(call);
    start = Clock::now();
    call.Send("H\r");
  } else {
    call.WaitFor(kClear);
  }
  Clock::time_point begin = call.WaitFor(kBeginMarker);
  size_t from = call.consumed() - std::string(kBeginMarker).size();
  Clock::time_point end = call.WaitFor(kEndMarker);
  if (!viewer) start = begin;
  Sent sent{Millis(begin - start), Millis(end - start),
            call.ReceivedBetween(from, call.consumed())};
  call.HangUp();
  return sent;
}

double CatSends(const std::string& file, Line line) {
  Call call(".", {"cat", file}, {false, line.tcp, false, true});
  Clock::time_point begin = call.WaitFor(kBeginMarker);
  Clock::time_point end = call.WaitFor(kEndMarker);
  return Millis(end - begin);
}

// The door and cat take turns, so that both meet the machine as it is; cat
// sends the very bytes the door sent.
int Screen(const std::string& dir, int runs, Line line, bool viewer,
           const std::vector<std::string>& door) {
  std::vector<double> first_times, door_times, cat_times;
  std::string same_bytes = dir + "/sent-by-door";
  for (int i = 0; i < runs; ++i) {
    Sent sent = DoorSends(dir, line, viewer, door);
    first_times.push_back(sent.first_ms);
    door_times.push_back(sent.last_ms);
    if (i == 0) std::ofstream(same_bytes, std::ios::binary) << sent.bytes;
    cat_times.push_back(CatSends(same_bytes, line));
  }
  std::remove(same_bytes.c_str());
  std::printf("door_ms %.2f cat_ms %.2f first_ms %.2f\n", Median(door_times), Median(cat_times),
              Median(first_times));
  return 0;
}

// A whole call that ends in the closing, with or without a category played.
int Play(const std::string& dir, bool save, const std::vector<std::string>& command) {
  Call call(dir, command, {});
  call.PlayToTitle();
  if (save) {
    PlayToQuestion(call);
    call.Send("Q\r");
  } else {
    call.WaitFor("to Continue");
    call.Send("\r");
  }
  call.WaitFor("H = HELP");
  call.Send("E\r");
  call.WaitFor("Top Ten List?");
  call.ExpectEnd();
  call.Send("N");
  call.WaitForEnd();
  call.HangUp();
  return 0;
}

// From the fork to the first byte on the socket.
double FirstByte(const std::string& dir, const std::vector<std::string>& command, Line line) {
  Clock::time_point forked = Clock::now();
  Call call(dir, command, line);
  call.WaitForCount('\x1b', 1);
  return Millis(call.last_read() - forked);
}

int Start(const std::string& dir, int runs, const std::vector<std::string>& door) {
  std::string small = dir + "/first-byte";
  std::ofstream(small, std::ios::binary) << "\x1b[6n";
  std::vector<double> door_times, cat_times;
  for (int i = 0; i < runs; ++i) {
    door_times.push_back(FirstByte(dir, door, {}));
    cat_times.push_back(FirstByte(dir, {"cat", small}, {false, false, false, true}));
  }
  std::remove(small.c_str());
  std::printf("door_ms %.2f cat_ms %.2f\n", Median(door_times), Median(cat_times));
  return 0;
}

int Keys(const std::string& dir, int count, bool terminal,
         const std::vector<std::string>& command) {
  Call call(dir, command, {terminal, false});
  call.PlayToTitle();
  call.WaitFor("to Continue");
  // The refused keys of a burst get one bell; ENTER after them brings the
  // menu once every key has been taken.
  call.Send(std::string(static_cast<size_t>(count), 'x') + "\r");
  call.WaitFor("H = HELP");
  call.HangUp();
  return 0;
}

// The process's proportional set size and its private memory (clean and
// dirty), in kB.
struct Memory {
  long pss = 0, private_kb = 0;
};

Memory MemoryOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  if (!in) Fail("no memory figures for process " + std::to_string(pid));
  std::string name;
  Memory memory;
  long value = 0;
  while (in >> name) {
    if (name == "Pss:" || name == "Private_Clean:" || name == "Private_Dirty:") {
      in >> value;
      (name == "Pss:" ? memory.pss : memory.private_kb) += value;
    }
    in.ignore(1 << 10, '\n');
  }
  return memory;
}

int Idle(const std::string& dir, int nodes, const std::vector<std::string>& door) {
  std::vector<std::unique_ptr<Call>> calls;
  for (int i = 0; i < nodes; ++i)
    calls.push_back(std::make_unique<Call>(dir + "/node" + std::to_string(i + 1), door, Line{}));
  for (auto& call : calls) call->AnswerAnsiDetection();
  for (auto& call : calls) call->AnswerAnsiQuestion();
  for (auto& call : calls) call->WaitFor("to Continue");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  Memory total;
  for (auto& call : calls) {
    Memory memory = MemoryOf(call->pid());
    total.pss += memory.pss;
    total.private_kb += memory.private_kb;
  }
  std::printf("pss_kb %.0f private_kb %.0f\n", double(total.pss) / nodes,
              double(total.private_kb) / nodes);
  for (auto& call : calls) call->HangUp();
  return 0;
}

}  // namespace

int main(int argc, char** argv) try {
  signal(SIGPIPE, SIG_IGN);
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "screen" && argc > 6) {
    Line line = LineOf(argv[4], argv[5]);
    bool viewer = false;
    int at = 6;
    for (; at < argc && std::string(argv[at]) != "--"; ++at) {
      line.utf8 = line.utf8 || std::string(argv[at]) == "utf8";
      viewer = viewer || std::string(argv[at]) == "viewer";
    }
    return Screen(argv[2], std::atoi(argv[3]), line, viewer, CommandAfterDashes(argc, argv, at));
  }
  if (mode == "play" && argc > 3)
    return Play(argv[2], std::string(argv[3]) == "save", CommandAfterDashes(argc, argv, 4));
  if (mode == "start" && argc > 3)
    return Start(argv[2], std::atoi(argv[3]), CommandAfterDashes(argc, argv, 4));
  if (mode == "keys" && argc > 5)
    return Keys(argv[2], std::atoi(argv[3]), std::string(argv[4]) == "terminal",
                CommandAfterDashes(argc, argv, 5));
  if (mode == "idle" && argc > 4)
    return Idle(argv[2], std::atoi(argv[3]), CommandAfterDashes(argc, argv, 4));
  std::fprintf(stderr, "usage: see the top of bench/bench_caller.cpp\n");
  return 2;
} catch (const std::exception& e) {
  std::fprintf(stderr, "bench_caller: %s\n", e.what());
  return 1;
}
