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
  const nfds_t signal_slot = count;
  if (signals_.Fd() >= 0) watched[count++] = {signals_.Fd(), POLLIN, 0};
  int timeout = MillisToNextSecond(clock_.Now()) + kPastTheSecondMs;
  if (poll(watched, count, timeout) < 0) {
    if (errno != EINTR) ThrowErrno(errno, "waiting for input");
    return;
  }
  NoteSignals(watched, signal_slot, count);
  if (console_fd < 0) return;
  if (TerminalGone(watched[0]))
    console_.TerminalGone();
  else if ((watched[0].revents & POLLIN) != 0)
    console_.KeyFdReadable();
}

// A signal ends this wait too: a BBS stopping the node must not wait for
// the terminal's answer to run out.
void PollWaiter::WaitForCaller(SerialPort* port, int max_ms) {
  if (max_ms <= 0) return;
  pollfd watched[2];
  nfds_t count = 0;
  if (port != nullptr && port->WaitFd() >= 0) watched[count++] = {port->WaitFd(), POLLIN, 0};
  const nfds_t signal_slot = count;
  if (signals_.Fd() >= 0) watched[count++] = {signals_.Fd(), POLLIN, 0};
  if (poll(watched, count, max_ms) < 0) {
    if (errno != EINTR) ThrowErrno(errno, "waiting for the caller");
    return;
  }
  NoteSignals(watched, signal_slot, count);
}

void PollWaiter::NoteSignals(const pollfd* watched, nfds_t signal_slot, nfds_t count) {
  if (signal_slot < count && (watched[signal_slot].revents & POLLIN) != 0) signals_.SawReadable();
}

}  // namespace knowloft
