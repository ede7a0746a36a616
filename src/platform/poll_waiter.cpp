#include "platform/poll_waiter.h"

#include <poll.h>

#include <cerrno>

#include "platform/failure.h"
#include "platform/serial_port.h"

namespace knowloft {

namespace {

// One past the boundary, so that the clock already reads the new second
// when the wait ends.
constexpr int kPastTheSecondMs = 1;

// A hung-up terminal (its window closed, its session dropped) stays
// "ready" for ever: watched again, it would make every wait return at once.
bool TerminalGone(const pollfd& watched) {
  return (watched.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

void PollWaiter::WaitForActivity(SerialPort* port) {
  pollfd watched[3];
  nfds_t count = 0;
  const int console_fd = console_.KeyFd();
  if (console_fd >= 0) watched[count++] = {console_fd, POLLIN, 0};
  if (port != nullptr && port->WaitFd() >= 0) watched[count++] = {port->WaitFd(), POLLIN, 0};
  if (signals_.Fd() >= 0) watched[count++] = {signals_.Fd(), POLLIN, 0};
  int timeout = MillisToNextSecond(clock_.Now()) + kPastTheSecondMs;
  if (poll(watched, count, timeout) < 0) {
    if (errno != EINTR) ThrowErrno(errno, "waiting for input");
    return;
  }
  if (console_fd >= 0 && TerminalGone(watched[0])) console_.TerminalGone();
}

void PollWaiter::WaitForCaller(SerialPort* port, int max_ms) {
  if (max_ms <= 0) return;
  pollfd watched{port != nullptr ? port->WaitFd() : -1, POLLIN, 0};
  if (poll(&watched, watched.fd >= 0 ? 1 : 0, max_ms) < 0 && errno != EINTR)
    ThrowErrno(errno, "waiting for the caller");
}

}  // namespace knowloft
