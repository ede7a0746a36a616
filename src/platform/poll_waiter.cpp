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

}  // namespace

void PollWaiter::WaitForActivity(SerialPort* port) {
  pollfd watched[2];
  nfds_t count = 0;
  if (console_.KeyFd() >= 0) watched[count++] = {console_.KeyFd(), POLLIN, 0};
  if (port != nullptr && port->WaitFd() >= 0) watched[count++] = {port->WaitFd(), POLLIN, 0};
  int timeout = MillisToNextSecond(clock_.Now()) + kPastTheSecondMs;
  if (poll(watched, count, timeout) < 0 && errno != EINTR) ThrowErrno(errno, "waiting for input");
}

}  // namespace knowloft
