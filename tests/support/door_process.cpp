/*
 * Runs a door program as a child process and plays the caller at the other end of its line, which
 * is a socket or a pseudo-terminal. ReadSome is the one pump for incoming bytes: WaitFor and Wait
 * call it in a loop, and it appends to the received text and lets an attached terminal emulator
 * answer. WaitFor moves a mark through that text, so a script of prompts and replies has to follow
 * the order in which the door sends them.
 */
#include "support/door_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "support/caller_terminal.h"
#include "support/exec_with.h"

namespace knowloft::testing {

// Copies one directory level. copy_file throws when the target exists, so `dir` must not already
// hold a file of the same name.
void PutGameFiles(const std::string& built, const std::string& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(built))
    std::filesystem::copy_file(entry.path(), dir + "/" + entry.path().filename().string());
}

DoorProcess::DoorProcess(const std::string& binary, const std::vector<std::string>& args,
                         const std::string& dir, const std::map<std::string, std::string>& env,
                         Line line, int door_send_buffer) {
  int ours = -1, theirs = -1, console = -1, console_theirs = -1;
  if (line == Line::kSocketAndConsole &&
      ::openpty(&console, &console_theirs, nullptr, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty");
  if (line == Line::kSocket || line == Line::kSocketAndConsole) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) throw std::runtime_error("socketpair");
    ours = fds[0];
    theirs = fds[1];
    // Set on the door's end, so it limits how much the door can write before the caller reads;
    // pseudo-terminal lines ignore it.
    if (door_send_buffer > 0)
      ::setsockopt(theirs, SOL_SOCKET, SO_SNDBUF, &door_send_buffer, sizeof door_send_buffer);
  } else if (::openpty(&ours, &theirs, nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty");
  }
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    ::close(ours);
    // Above the descriptors it stands in for, so that placing the line on 3
    // cannot close it.
    int opened = ::open("/dev/null", O_RDWR);
    int null = ::fcntl(opened, F_DUPFD, 10);
    ::close(opened);
    // The line goes on descriptor 3, or else becomes standard input and output. Where a terminal
    // is to control the door, setsid comes first, because only a session leader can take a
    // controlling terminal.
    if (line == Line::kSocket || line == Line::kTerminalDescriptor) {
      ::dup2(theirs, 3);
      ::dup2(null, 0);
      ::dup2(null, 1);
    } else if (line == Line::kSocketAndConsole) {
      ::close(console);
      ::dup2(theirs, 3);
      ::setsid();
      ::ioctl(console_theirs, TIOCSCTTY, 0);
      ::dup2(console_theirs, 0);
      ::dup2(console_theirs, 1);
      ::close(console_theirs);
    } else {
      ::setsid();
      ::ioctl(theirs, TIOCSCTTY, 0);
      ::dup2(theirs, 0);
      ::dup2(theirs, 1);
    }
    ::dup2(null, 2);
    // When the line already was descriptor 3, closing it here would take it away from the door.
    if (theirs > 3) ::close(theirs);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    std::vector<std::string> argv{binary};
    argv.insert(argv.end(), args.begin(), args.end());
    ExecWith(argv, env);
  }
  ::close(theirs);
  // The parent must not keep the door's ends open, or its reads would not see the line end when
  // the door exits.
  if (console_theirs >= 0) ::close(console_theirs);
  fd_ = ours;
  console_fd_ = console;
}

DoorProcess::~DoorProcess() {
  if (fd_ >= 0) ::close(fd_);
  if (console_fd_ >= 0) ::close(console_fd_);
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

// False means the line is closed or has ended; a time-out with nothing to read still returns true.
bool DoorProcess::ReadSome(int timeout_ms) {
  // The console is drained too, so the door never blocks drawing on it.
  if (console_fd_ >= 0) {
    char buf[4096];
    pollfd c{console_fd_, POLLIN, 0};
    while (::poll(&c, 1, 0) > 0 && (c.revents & POLLIN)) {
      ssize_t n = ::read(console_fd_, buf, sizeof buf);
      if (n <= 0) break;
      console_received_.append(buf, static_cast<size_t>(n));
    }
  }
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, timeout_ms) <= 0) return true;  // nothing yet, still connected
  char buf[4096];
  ssize_t n = ::read(fd_, buf, sizeof buf);
  if (n <= 0) return false;
  received_.append(buf, static_cast<size_t>(n));
  Answer(buf, static_cast<size_t>(n));
  return true;
}

void DoorProcess::Answer(const char* bytes, size_t size) {
  if (!terminal_) return;
  terminal_->Feed(std::string_view(bytes, size));
  const std::string& replies = terminal_->replies();
  // Replies accumulate in the terminal, so only the part past answered_ is new: after a first
  // reply of 8 bytes, the next one starts at index 8.
  Send(replies.substr(answered_));
  answered_ = replies.size();
}

// Searches from the end of the previous match, so waiting twice for the same prompt needs it to
// arrive twice. With "abcMENU" received, a match of "MENU" at 3 moves consumed_ to 7.
bool DoorProcess::WaitFor(const std::string& text, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    size_t at = received_.find(text, consumed_);
    if (at != std::string::npos) {
      consumed_ = at + text.size();
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!ReadSome(100)) return received_.find(text, consumed_) != std::string::npos;
  }
}

void DoorProcess::Send(const std::string& bytes) {
  if (fd_ >= 0) (void)!::write(fd_, bytes.data(), bytes.size());
}

void DoorProcess::HangUp() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Gives the exit code, or -1 both on time-out and when a signal ended the door.
int DoorProcess::Wait(int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    ReadSome(50);  // keep draining so the door never blocks on a full socket
    int status;
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // The child is reaped, so the destructor must not kill or wait for that number again.
      pid_ = -1;
      ReadSome(0);  // what the door wrote just before it ended
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  }
  return -1;
}

void DoorProcess::Signal(int signal_number) { ::kill(pid_, signal_number); }

int DoorProcess::Unread() const {
  int unread = 0;
  return ::ioctl(fd_, FIONREAD, &unread) == 0 ? unread : -1;
}

// The master side of a pseudo-terminal reports the modes of its terminal.
bool DoorProcess::LineIsCooked() const {
  termios modes{};
  if (::tcgetattr(fd_, &modes) != 0) return false;
  return (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO);
}

void DoorProcess::ConsoleSend(const std::string& keys) {
  if (console_fd_ >= 0) (void)!::write(console_fd_, keys.data(), keys.size());
}

void DoorProcess::CloseConsole() {
  if (console_fd_ >= 0) ::close(console_fd_);
  console_fd_ = -1;
}

double DoorProcess::CpuSeconds() const {
  FILE* stat = std::fopen(("/proc/" + std::to_string(pid_) + "/stat").c_str(), "r");
  if (!stat) return -1;
  char text[1024] = {};
  size_t n = std::fread(text, 1, sizeof text - 1, stat);
  std::fclose(stat);
  // Fields 14 and 15 (user and system ticks) follow the ")" of the name.
  std::string fields(text, n);
  // The name may itself hold blanks or parentheses, hence the last ")"; skipping it and the blank
  // makes field 3 the first one read.
  std::istringstream rest(fields.substr(fields.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i)
    if (i >= 14) ticks += std::stol(field);
  // At 100 ticks a second, 250 ticks give 2.5 seconds.
  return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Answers the cursor position query by hand with row 12, column 40, then stops with false at the
// first prompt that does not appear.
bool PlayToTheMenu(DoorProcess& caller) {
  if (!caller.WaitFor("\x1b[6n")) return false;
  caller.Send("\x1b[12;40R");
  if (!caller.WaitFor("Your choice please")) return false;
  caller.Send("Y\r");
  if (!caller.WaitFor("to Continue")) return false;
  caller.Send("\r");
  return caller.WaitFor("H = HELP");
}

}  // namespace knowloft::testing
