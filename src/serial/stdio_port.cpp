#include "serial/stdio_port.h"

#include <fcntl.h>
#include <unistd.h>

namespace knowloft {

namespace {

// The only state kept outside the Door: a signal handler can safely do no
// more than set a variable of this type. It counts SIGHUPs, so that each
// port notices only the hang-ups after it was made.
volatile sig_atomic_t hangups_received = 0;

void CountHangUp(int) { hangups_received = hangups_received + 1; }

// Without a handler SIGHUP would kill the door before it could write the
// caller's data back. Not restarting calls lets the wait end at once.
void WatchHangUps() {
  struct sigaction current {};
  sigaction(SIGHUP, nullptr, &current);
  if (current.sa_handler == CountHangUp) return;
  struct sigaction action {};
  action.sa_handler = CountHangUp;
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
}

bool IsOpenDescriptor(int fd) { return fd >= 0 && fcntl(fd, F_GETFL) != -1; }

}  // namespace

StdioPort::StdioPort(int in_fd, int out_fd)
    : DescriptorPort(in_fd, out_fd), hangups_seen_(hangups_received) {}

bool StdioPort::Open(int /*flow_control*/) {
  IgnoreBrokenPipe();
  WatchHangUps();
  if (!IsOpenDescriptor(in_fd()) || !IsOpenDescriptor(out_fd())) return false;
  // A pipe or file has no modes; a hung-up terminal shows as carrier loss.
  if (!isatty(in_fd()) || !modes_.Save(in_fd())) return true;
  return modes_.Apply(RawTerminalModes(modes_.saved()));
}

bool StdioPort::LineDown() { return hangups_received != hangups_seen_; }

}  // namespace knowloft
