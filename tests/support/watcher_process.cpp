/*
 * Starts a program as a child on a pseudo-terminal and lets a test act as the person in front of
 * it. The constructor forks, and the parent keeps the master side. Pump reads that side and feeds
 * the same bytes to the raw output and to the emulated screen, while Send types into it. Wait goes
 * on pumping until the child has ended, so a child with much to draw does not block on a full
 * terminal.
 */
#include "support/watcher_process.h"

#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "support/exec_with.h"

namespace knowloft::testing {

namespace {
constexpr uid_t kNobody = 65534;
}

WatcherProcess::WatcherProcess(const std::string& binary, const std::vector<std::string>& args,
                               bool as_nobody) {
  winsize size{25, 80, 0, 0};
  int theirs = -1;
  if (::openpty(&fd_, &theirs, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    ::close(fd_);
    ::setsid();
    ::ioctl(theirs, TIOCSCTTY, 0);
    ::dup2(theirs, 0);
    ::dup2(theirs, 1);
    ::dup2(theirs, 2);
    // Nothing of the test's: a caller's socket held open here would never
    // hang up.
    ::close_range(3, ~0U, 0);
    // Groups go first and the user last: once setuid has given up root, the other two calls would
    // no longer be permitted.
    if (as_nobody &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(126);
    std::vector<std::string> argv{binary};
    argv.insert(argv.end(), args.begin(), args.end());
    ExecWith(argv, {{"TERM", "xterm"}, {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}});
  }
  ::close(theirs);
}

WatcherProcess::~WatcherProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(fd_);
}

void WatcherProcess::Pump(int ms) {
  pollfd ready{fd_, POLLIN, 0};
  while (::poll(&ready, 1, ms) == 1) {
    char buffer[8192];
    ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got <= 0) {  // the watcher has gone: the wait is still taken
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      return;
    }
    output_.append(buffer, static_cast<size_t>(got));
    screen_.Feed(std::string_view(buffer, static_cast<size_t>(got)));
    // Only the first poll waits; later rounds just empty what is already there.
    ms = 0;
  }
}

void WatcherProcess::Send(const std::string& keys) {
  if (::write(fd_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
    throw std::runtime_error("writing to the watcher's terminal");
}

void WatcherProcess::Kill(int signal_number) { ::kill(pid_, signal_number); }

int WatcherProcess::Wait(int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // The child is reaped, so the destructor must not signal or wait for this number again.
      pid_ = -1;
      // What it wrote just before it ended may still wait in the terminal.
      Pump(0);
      // A child ended by SIGKILL (9) gives 137, as a shell would report it.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    Pump(50);
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
  return -1;
}

}  // namespace knowloft::testing
