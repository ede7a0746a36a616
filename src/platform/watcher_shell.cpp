#include "platform/watcher_shell.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/watch_protocol.h"

namespace knowloft {

namespace {

constexpr size_t kOutputPiece = kWatchMessageMax - 1;
// Keys typed ahead of a shell that reads nothing are kept up to this; more
// are dropped rather than held by the door.
constexpr size_t kTypedAheadMax = 64 * 1024;
// A line whose carrier drop shows on no descriptor is asked this often.
constexpr int kCarrierLookMs = 1000;

// Only a hang-up on the caller's line is looked for (a socket's shows as
// POLLRDHUP, a terminal's as POLLHUP, which poll gives unasked): the
// caller's keys wait unread for the shell to end, as at the console's.
constexpr short kCallerGoneEvents = POLLRDHUP;

enum class Sent { kTaken, kFull, kGone };

Sent SendToWatcher(int watcher_fd, const std::string& message) {
  ssize_t sent = send(watcher_fd, message.data(), message.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  if (sent == static_cast<ssize_t>(message.size())) return Sent::kTaken;
  return sent < 0 && (errno == EAGAIN || errno == EINTR) ? Sent::kFull : Sent::kGone;
}

class Relay {
 public:
  Relay(PtyShell& shell, int watcher_fd, SerialPort* caller)
      : shell_(shell), watcher_(watcher_fd), caller_(caller) {}

  WatcherShellEnd Run() {
    for (;;) {
      pollfd fds[4] = {
          {watcher_, static_cast<short>(POLLIN | (output_.empty() ? 0 : POLLOUT)), 0},
          {-1, static_cast<short>((output_.empty() ? POLLIN : 0) | (typed_.empty() ? 0 : POLLOUT)),
           0},
          {shell_.ended, POLLIN, 0},
          {caller_ ? caller_->WaitFd() : -1, kCallerGoneEvents, 0}};
      // Nothing asked of the terminal is no reason to hear of its hang-up
      // over and over.
      if (terminal_open_ && fds[1].events != 0) fds[1].fd = shell_.master;
      int ready = poll(fds, 4, caller_ ? kCarrierLookMs : -1);
      if (ready < 0 && errno != EINTR) return HangUp(WatcherShellEnd::kWatcherGone);
      if (ready < 0) continue;
      if (fds[3].revents != 0 || (ready == 0 && caller_->CarrierLost()))
        return HangUp(WatcherShellEnd::kCallerGone);
      if ((fds[0].revents & POLLOUT) && !FlushOutput())
        return HangUp(WatcherShellEnd::kWatcherGone);
      if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && !TakeWatcherMessage())
        return HangUp(WatcherShellEnd::kWatcherGone);
      if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && output_.empty() && !ReadOutput())
        return HangUp(WatcherShellEnd::kWatcherGone);
      if (fds[1].revents & POLLOUT) WriteTyped();
      if (fds[2].revents != 0) {
        DrainOutput();
        ClosePtyShell(shell_);
        return WatcherShellEnd::kExited;
      }
    }
  }

 private:
  WatcherShellEnd HangUp(WatcherShellEnd why) {
    HangUpPtyShell(shell_);
    return why;
  }

  // False when the watcher is gone.
  bool FlushOutput() {
    // An empty datagram would tell the watcher the call has ended.
    if (output_.empty()) return true;
    switch (SendToWatcher(watcher_, output_)) {
      case Sent::kTaken:
        output_.clear();
        return true;
      case Sent::kFull:
        return true;
      case Sent::kGone:
        return false;
    }
    return false;
  }

  // The next piece of the shell's output, sent at once if the watcher's
  // socket has room; false when the watcher is gone.
  bool ReadOutput() {
    char buffer[kOutputPiece];
    ssize_t got = read(shell_.master, buffer, sizeof buffer);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    if (got <= 0) {  // every holder of the terminal has closed it
      terminal_open_ = false;
      typed_.clear();
      return true;
    }
    output_ = std::string(1, kWatchShellOutput) + std::string(buffer, static_cast<size_t>(got));
    return FlushOutput();
  }

  // What the shell wrote just before it ended goes out while there is room.
  void DrainOutput() {
    while (FlushOutput() && output_.empty() && terminal_open_) {
      ReadOutput();
      if (output_.empty()) return;
    }
  }

  void WriteTyped() {
    ssize_t written = write(shell_.master, typed_.data(), typed_.size());
    if (written > 0)
      typed_.erase(0, static_cast<size_t>(written));
    else if (written < 0 && errno != EAGAIN && errno != EINTR)
      typed_.clear();
  }

  // False when the watcher is gone or sent what a watcher in a shell does
  // not send.
  bool TakeWatcherMessage() {
    char buffer[kWatchMessageMax];
    ssize_t size = recv(watcher_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (size < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    if (size <= 0) return false;
    std::string_view body(buffer + 1, static_cast<size_t>(size - 1));
    switch (buffer[0]) {
      case kWatchShellInput:
        if (body.empty()) return false;
        typed_.append(body.substr(0, kTypedAheadMax - std::min(typed_.size(), kTypedAheadMax)));
        return true;
      case kWatchKey:
        // Typed before the watcher heard of the shell: a character is the
        // shell's, a function key nobody's.
        if (body.size() == 1 && typed_.size() < kTypedAheadMax) typed_.append(body);
        return true;
      default:
        return false;
    }
  }

  PtyShell& shell_;
  const int watcher_;
  SerialPort* const caller_;
  bool terminal_open_ = true;
  std::string output_;  // a message of the shell's output the socket has not taken yet
  std::string typed_;   // the watcher's keys the shell has not taken yet
};

}  // namespace

WatcherShellEnd RelayShellToWatcher(PtyShell& shell, int watcher_fd, SerialPort* caller) {
  return Relay(shell, watcher_fd, caller).Run();
}

}  // namespace knowloft
