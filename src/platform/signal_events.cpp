#include "platform/signal_events.h"

#include <poll.h>
#include <sys/signalfd.h>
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

// The signals the door answers: SIGHUP, the ending ones, and the real-time
// signals, which end a process too (a BBS may use them to stop a node).
sigset_t Answered() {
  sigset_t answered;
  sigemptyset(&answered);
  sigaddset(&answered, SIGHUP);
  for (int ending : kEnding) sigaddset(&answered, ending);
  for (int rt = SIGRTMIN; rt <= SIGRTMAX; ++rt) sigaddset(&answered, rt);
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

// Two system calls however many signals are answered: one handler a
// signal would cost one each, more than the rest of the start-up together.
ProcessSignalEvents::ProcessSignalEvents() {
  const sigset_t answered = Answered();
  if (::sigprocmask(SIG_BLOCK, &answered, &previous_mask_) != 0)
    ThrowErrno(errno, "blocking the signals");
  fd_ = ::signalfd(-1, &answered, SFD_NONBLOCK | SFD_CLOEXEC);
  if (fd_ < 0) {
    int error = errno;
    ::sigprocmask(SIG_SETMASK, &previous_mask_, nullptr);
    ThrowErrno(error, "signal descriptor");
  }
}

// What came and was not taken is dropped: unblocked, it would end the
// process with the signal's default action after the call was closed.
ProcessSignalEvents::~ProcessSignalEvents() {
  readable_ = true;
  (void)TakePending();
  ::close(fd_);
  ::sigprocmask(SIG_SETMASK, &previous_mask_, nullptr);
}

void ProcessSignalEvents::SawReadable() { readable_ = true; }

bool ProcessSignalEvents::Pending() {
  if (!readable_) {
    pollfd look{fd_, POLLIN, 0};
    readable_ = ::poll(&look, 1, 0) == 1 && (look.revents & POLLIN) != 0;
  }
  return readable_;
}

std::vector<int> ProcessSignalEvents::TakePending() {
  std::vector<int> taken;
  if (!readable_) return taken;
  readable_ = false;
  signalfd_siginfo info[8];
  for (;;) {
    ssize_t n = ::read(fd_, info, sizeof info);
    if (n <= 0) break;
    for (size_t i = 0; i < static_cast<size_t>(n) / sizeof info[0]; ++i)
      taken.push_back(static_cast<int>(info[i].ssi_signo));
  }
  return taken;
}

}  // namespace knowloft
