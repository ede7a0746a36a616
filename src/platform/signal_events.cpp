#include "platform/signal_events.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/failure.h"

namespace knowloft {

namespace {

// Every signal whose default action ends the process, less the faults that
// only the process itself raises (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP,
// SIGSYS, SIGABRT) and SIGPIPE, which the endpoints ignore.
constexpr int kEnding[] = {SIGTERM, SIGINT,    SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                           SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGPWR,  SIGIO};

// The one piece of state a signal handler can reach: where it writes. Set
// while a ProcessSignalEvents exists.
volatile sig_atomic_t pipe_write_fd = -1;
// Set with every write, so that looking for signals costs no system call
// while none has come.
volatile sig_atomic_t signal_arrived = 0;
struct sigaction previous[NSIG];

void WriteSignalNumber(int signal_number) {
  int saved_errno = errno;
  unsigned char byte = static_cast<unsigned char>(signal_number);
  if (pipe_write_fd >= 0) (void)!::write(pipe_write_fd, &byte, 1);  // full pipe: one is enough
  signal_arrived = 1;  // after the write: whoever sees the flag finds the byte
  errno = saved_errno;
}

// The signals the door installs its handler for.
std::vector<int> Answered() {
  std::vector<int> answered{SIGHUP};
  answered.insert(answered.end(), std::begin(kEnding), std::end(kEnding));
  // Real-time signals end a process too; a BBS may use them to stop a node.
  for (int rt = SIGRTMIN; rt <= SIGRTMAX; ++rt) answered.push_back(rt);
  return answered;
}

}  // namespace

bool EndsTheCall(int signal_number) {
  for (int ending : kEnding)
    if (signal_number == ending) return true;
  return signal_number >= SIGRTMIN && signal_number <= SIGRTMAX;
}

std::string SignalName(int signal_number) {
  const char* abbreviation = ::sigabbrev_np(signal_number);
  if (signal_number >= SIGRTMIN && signal_number <= SIGRTMAX)
    return "SIGRTMIN+" + std::to_string(signal_number - SIGRTMIN);
  return abbreviation ? std::string("SIG") + abbreviation
                      : "signal " + std::to_string(signal_number);
}

ProcessSignalEvents::ProcessSignalEvents() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) ThrowErrno(errno, "signal pipe");
  read_fd_ = fds[0];
  pipe_write_fd = fds[1];
  struct sigaction action {};
  action.sa_handler = WriteSignalNumber;
  sigemptyset(&action.sa_mask);
  for (int signal_number : Answered())
    ::sigaction(signal_number, &action, &previous[signal_number]);
}

ProcessSignalEvents::~ProcessSignalEvents() {
  for (int signal_number : Answered())
    ::sigaction(signal_number, &previous[signal_number], nullptr);
  ::close(pipe_write_fd);
  pipe_write_fd = -1;
  ::close(read_fd_);
}

bool ProcessSignalEvents::Pending() const { return signal_arrived != 0; }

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
