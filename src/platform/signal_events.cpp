#include "platform/signal_events.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/failure.h"

namespace knowloft {

namespace {

constexpr int kAnswered[] = {SIGTERM, SIGHUP};

// The one piece of state a signal handler can reach: where it writes. Set
// while a ProcessSignalEvents exists.
volatile sig_atomic_t pipe_write_fd = -1;
// Set with every write, so that looking for signals costs no system call
// while none has come.
volatile sig_atomic_t signal_arrived = 0;
struct sigaction previous[sizeof kAnswered / sizeof kAnswered[0]];

void WriteSignalNumber(int signal_number) {
  int saved_errno = errno;
  unsigned char byte = static_cast<unsigned char>(signal_number);
  if (pipe_write_fd >= 0) (void)!::write(pipe_write_fd, &byte, 1);  // full pipe: one is enough
  signal_arrived = 1;  // after the write: whoever sees the flag finds the byte
  errno = saved_errno;
}

}  // namespace

ProcessSignalEvents::ProcessSignalEvents() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) ThrowErrno(errno, "signal pipe");
  read_fd_ = fds[0];
  pipe_write_fd = fds[1];
  struct sigaction action {};
  action.sa_handler = WriteSignalNumber;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < sizeof kAnswered / sizeof kAnswered[0]; ++i)
    ::sigaction(kAnswered[i], &action, &previous[i]);
}

ProcessSignalEvents::~ProcessSignalEvents() {
  for (size_t i = 0; i < sizeof kAnswered / sizeof kAnswered[0]; ++i)
    ::sigaction(kAnswered[i], &previous[i], nullptr);
  ::close(pipe_write_fd);
  pipe_write_fd = -1;
  ::close(read_fd_);
}

std::vector<int> ProcessSignalEvents::TakePending() {
  std::vector<int> taken;
  if (!signal_arrived) return taken;
  signal_arrived = 0;
  unsigned char buffer[64];
  for (;;) {
    ssize_t n = ::read(read_fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    taken.insert(taken.end(), buffer, buffer + n);
  }
  return taken;
}

}  // namespace knowloft
