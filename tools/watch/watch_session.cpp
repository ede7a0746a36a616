#include "watch_session.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/console_ncurses.h"
#include "platform/local_screen.h"
#include "platform/watch_protocol.h"
#include "watch_connection.h"

namespace knowloft::watch {

namespace {

// The watcher's own word on the status row, where the door's time row
// leaves blanks between the transfer figures and the help key.
constexpr int kLegendRow = 25;
constexpr int kLegendCol = 50;
constexpr uint8_t kLegendAttribute = 0x4e;  // as the node number
constexpr int kFirstScreenWaitMs = 5000;

std::string RowCells(const LocalScreen& screen, int row, int col, size_t length) {
  return screen.RowText(row).substr(static_cast<size_t>(col - 1), length);
}

// Drawn only over blanks, so that nothing of the door's rows is hidden (the
// key legend fills the row; it names the keys itself).
void PutLegend(LocalScreen& screen, const std::string& legend) {
  if (RowCells(screen, kLegendRow, kLegendCol, legend.size()) != std::string(legend.size(), ' '))
    return;
  for (size_t i = 0; i < legend.size(); ++i)
    screen.PutCell(kLegendRow, kLegendCol + static_cast<int>(i), static_cast<uint8_t>(legend[i]),
                   kLegendAttribute);
}

std::string WhyNot(int error, int node) {
  if (error == ENOENT || error == ECONNREFUSED)
    return "no door is running on node " + std::to_string(node);
  if (error == EACCES || error == EPERM)
    return "node " + std::to_string(node) + ": only the door's user and group may watch it";
  return "node " + std::to_string(node) + ": " + std::strerror(error);
}

class Session {
 public:
  Session(int fd, int node) : fd_(fd), node_(node) {}
  int Run(std::unique_ptr<CursesConsole> console, const std::string& first);

 private:
  // False when the session is over.
  bool TakeDoorMessage(const std::string& message);
  bool ForwardKeys();
  // While the door's shell runs: the terminal is the shell's, raw, and
  // every byte typed goes to it.
  void StartShell();
  void EndShell();
  bool ForwardShellInput();
  void Draw();

  int fd_;
  int node_;
  std::unique_ptr<CursesConsole> console_;
  LocalScreen door_screen_;
  int beeps_seen_ = -1;
  bool typing_ = false;
  bool in_shell_ = false;
  termios cooked_{};
  std::string notice_;
  std::string farewell_;
  int exit_code_ = 0;
};

// The signals that end a watcher arrive as readable bytes on a descriptor,
// so that the terminal is still given back (an ordinary death would leave
// it in raw mode).
int EndingSignalsFd() {
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&ending, signal_number);
  if (sigprocmask(SIG_BLOCK, &ending, nullptr) != 0) return -1;
  return signalfd(-1, &ending, SFD_CLOEXEC);
}

int Session::Run(std::unique_ptr<CursesConsole> console, const std::string& first) {
  console_ = std::move(console);
  const int signals = EndingSignalsFd();
  if (!first.empty() && !TakeDoorMessage(first)) {
    console_.reset();
    std::fprintf(stderr, "knowloft-watch: %s\n", farewell_.c_str());
    return exit_code_;
  }
  for (;;) {
    pollfd watched[3] = {{console_->KeyFd(), POLLIN, 0}, {fd_, POLLIN, 0}, {signals, POLLIN, 0}};
    if (poll(watched, signals >= 0 ? 3 : 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (signals >= 0 && watched[2].revents != 0) {
      farewell_ = "stopped by a signal; node " + std::to_string(node_) + " plays on";
      break;
    }
    if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      farewell_ = "the terminal went away";
      break;
    }
    if ((watched[0].revents & POLLIN) && !(in_shell_ ? ForwardShellInput() : ForwardKeys())) break;
    if (watched[1].revents != 0) {
      std::optional<std::string> message = ReceiveMessage(fd_, 0);
      if (message && !TakeDoorMessage(*message)) break;
    }
  }
  if (in_shell_) EndShell();
  console_.reset();  // the terminal back, the last screen printed on it
  if (signals >= 0) close(signals);
  std::fprintf(stderr, "knowloft-watch: %s\n", farewell_.c_str());
  return exit_code_;
}

bool Session::TakeDoorMessage(const std::string& message) {
  if (message.empty()) {
    farewell_ = "node " + std::to_string(node_) + ": the call has ended";
    return false;
  }
  std::string body = message.substr(1);
  switch (message[0]) {
    case kWatchScreen:
      if (!DecodeWatchedScreen(message, door_screen_, beeps_seen_)) return true;
      break;
    case kWatchTyping:
      typing_ = body == "1";
      break;
    case kWatchNotice:
      notice_ = body;
      door_screen_.Beep();
      break;
    case kWatchShellStarted:
      StartShell();
      return true;
    case kWatchShellOutput:
      if (in_shell_) (void)!write(STDOUT_FILENO, body.data(), body.size());
      return true;
    case kWatchShellEnded:
      EndShell();
      break;
    case kWatchRefused:
      farewell_ = "node " + std::to_string(node_) + ": " + body;
      exit_code_ = 1;
      return false;
    default:
      return true;
  }
  Draw();
  return true;
}

bool Session::ForwardKeys() {
  for (std::string key = console_->ReadKey(); !key.empty(); key = console_->ReadKey()) {
    if (key.size() == 1 && key[0] == kWatchDetachKey) {
      farewell_ = "detached from node " + std::to_string(node_) + "; the call goes on";
      return false;
    }
    notice_.clear();
    if (!SendMessage(fd_, std::string(1, kWatchKey) + key)) {
      farewell_ = "node " + std::to_string(node_) + ": the call has ended";
      return false;
    }
  }
  if (console_->headless()) {
    farewell_ = "the terminal went away";
    return false;
  }
  return true;
}

void Session::StartShell() {
  if (in_shell_) return;
  console_->Suspend();
  in_shell_ = true;
  if (tcgetattr(STDIN_FILENO, &cooked_) != 0) return;
  termios raw = cooked_;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

void Session::EndShell() {
  if (!in_shell_) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &cooked_);
  in_shell_ = false;
  console_->Resume();
}

bool Session::ForwardShellInput() {
  char typed[1024];
  ssize_t got = read(STDIN_FILENO, typed, sizeof typed);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (got <= 0) {
    farewell_ = "the terminal went away";
    return false;
  }
  std::string_view keys(typed, static_cast<size_t>(got));
  // Detaching hangs the shell up; what came before the key still goes.
  size_t detach = keys.find(kWatchDetachKey);
  if (detach != 0 &&
      !SendMessage(fd_, std::string(1, kWatchShellInput) + std::string(keys.substr(0, detach)))) {
    farewell_ = "node " + std::to_string(node_) + ": the call has ended";
    return false;
  }
  if (detach == std::string_view::npos) return true;
  farewell_ = "detached from node " + std::to_string(node_) + "; its shell was hung up";
  return false;
}

// A notice replaces the time row until the next key: the line is the
// door's answer to what the sysop just pressed.
void Session::Draw() {
  LocalScreen shown = door_screen_;
  if (!notice_.empty()) {
    std::string line = notice_.substr(0, LocalScreen::kCols);
    line.resize(LocalScreen::kCols, ' ');
    for (int col = 1; col <= LocalScreen::kCols; ++col)
      shown.PutCell(kLegendRow, col, static_cast<uint8_t>(line[col - 1]), kLegendAttribute);
  } else {
    PutLegend(shown, typing_ ? "^]=Detach" : "^] Viewer");
  }
  console_->Present(shown);
}

}  // namespace

int WatchNode(const std::string& folder, int node) {
  Connection connection = ConnectToNode(WatchSocketPath(folder, node));
  if (connection.fd < 0) {
    std::fprintf(stderr, "knowloft-watch: %s\n", WhyNot(connection.error, node).c_str());
    return 1;
  }
  if (!SendMessage(connection.fd, std::string(1, kWatchAttach))) {
    std::fprintf(stderr, "knowloft-watch: %s\n", WhyNot(errno, node).c_str());
    return 1;
  }
  // A refusal comes before the terminal is taken, so it is read plainly.
  std::string first = ReceiveMessage(connection.fd, kFirstScreenWaitMs).value_or("");
  Session session(connection.fd, node);
  if (!first.empty() && first[0] == kWatchRefused) {
    std::fprintf(stderr, "knowloft-watch: node %d: %s\n", node, first.c_str() + 1);
    return 1;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "knowloft-watch: watching a node needs a terminal\n");
    return 1;
  }
  std::setlocale(LC_CTYPE, "");
  std::unique_ptr<CursesConsole> console = CursesConsole::Open(stdin, stdout);
  if (!console) {
    std::fprintf(stderr, "knowloft-watch: this terminal cannot be driven ($TERM)\n");
    return 1;
  }
  int code = session.Run(std::move(console), first);
  close(connection.fd);
  return code;
}

}  // namespace knowloft::watch
