#include "serial/descriptor_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "platform/failure.h"

namespace knowloft {

namespace {

// Received bytes beyond this stay in the kernel until the door reads on.
constexpr size_t kInputLimit = 64 * 1024;
constexpr size_t kChunk = 4096;
// A write to a descriptor that blocks (a terminal) returns at least this
// often, so that the line is looked at again during a long send.
constexpr size_t kSendChunk = 64 * 1024;
// While the descriptor is full, the carrier is looked at this often.
constexpr int kWritableSliceMillis = 1000;
// Reads a purge makes at most, so that a caller who never stops typing
// cannot hold the door inside it.
constexpr int kPurgeReads = 16;

bool IsHangUpError(int err) {
  switch (err) {
    case EIO:
    case EPIPE:
    case ECONNRESET:
    case ENOTCONN:
    case ESHUTDOWN:
    case ETIMEDOUT:
    case ECONNABORTED:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ENXIO:
    case EBADF:
      return true;
    default:
      return false;
  }
}

bool ShowsHangUp(short revents) { return revents & (POLLHUP | POLLERR | POLLNVAL | POLLRDHUP); }

bool IsControllingTerminal(int fd) {
  if (fd < 0 || ::isatty(fd) != 1) return false;
  pid_t session = ::tcgetsid(fd);
  return session != -1 && session == ::getsid(0);
}

// The BBS's descriptor stays blocking for the BBS: the door writes through
// a file description of its own (a terminal or pipe opened again by name).
// Anything else (a file the BBS logs to) keeps the BBS's description and
// its offset.
int NonBlockingWriter(int fd) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) return -1;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::open(self.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool IsSocket(int fd) {
  struct stat st {};
  return fd >= 0 && fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

void IgnoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

DescriptorPort::~DescriptorPort() {
  if (write_fd_ >= 0) ::close(write_fd_);
}

void DescriptorPort::UseDescriptors(int in_fd, int out_fd) {
  in_fd_ = in_fd;
  out_fd_ = out_fd;
  out_is_socket_ = IsSocket(out_fd);
  controlling_terminal_ = !(out_is_socket_ && in_fd == out_fd) && IsControllingTerminal(in_fd);
  if (write_fd_ >= 0) ::close(write_fd_);
  write_fd_ = -1;
  if (!out_is_socket_ && out_fd >= 0 && (::fcntl(out_fd, F_GETFL) & O_NONBLOCK) == 0)
    write_fd_ = NonBlockingWriter(out_fd);
}

void DescriptorPort::TakeReceived(std::string_view received, std::string& input) {
  input.append(received);
}

// Polls the link for `wait_ms` (0: not at all), latches a hang-up it shows,
// and gives the events of both descriptors together (0 when there are none).
short DescriptorPort::PollLink(short in_events, short out_events, int wait_ms) {
  pollfd fds[2] = {{in_fd_, in_events, 0}, {out_fd_, out_events, 0}};
  nfds_t count = 2;
  if (out_fd_ == in_fd_) {
    fds[0].events |= out_events;
    count = 1;
  } else if (in_fd_ < 0) {
    fds[0] = fds[1];
    count = 1;
  }
  if (poll(fds, count, wait_ms) <= 0) return 0;  // nothing yet, or EINTR: next pass
  short events = static_cast<short>(fds[0].revents | (count == 2 ? fds[1].revents : 0));
  if (ShowsHangUp(events)) hung_up_ = true;
  return events;
}

// Moves what the descriptor holds into the buffer; true when bytes came
// (also bytes that were all telnet commands).
bool DescriptorPort::Pump() {
  if (in_fd_ < 0 || hung_up_) return false;
  bool readable = PollLink(POLLIN | POLLRDHUP, 0, 0) & POLLIN;
  return readable && Waiting() < kInputLimit && ReadAvailable();
}

bool DescriptorPort::ReadAvailable() {
  char buffer[kChunk];
  ssize_t got = read(in_fd_, buffer, sizeof buffer);
  if (got > 0) {
    input_.erase(0, head_);
    head_ = 0;
    TakeReceived({buffer, static_cast<size_t>(got)}, input_);
    return true;
  }
  if (got == 0) {
    hung_up_ = true;  // end of input: the caller's side is closed
  } else {
    OnError(errno);
  }
  return false;
}

void DescriptorPort::OnError(int err) {
  if (err == EAGAIN || err == EWOULDBLOCK || err == EINTR) return;
  if (IsHangUpError(err)) {
    hung_up_ = true;
    return;
  }
  ThrowErrno(err, "serial link");
}

void DescriptorPort::PurgeInput() {
  for (int i = 0; i < kPurgeReads && Pump(); ++i) {
    input_.clear();
    head_ = 0;
  }
  input_.clear();
  head_ = 0;
}

bool DescriptorPort::CharReady() {
  if (Waiting() == 0) Pump();
  return Waiting() > 0;
}

uint8_t DescriptorPort::ReadChar() {
  if (!CharReady()) return 0;
  return static_cast<uint8_t>(input_[head_++]);
}

// While received bytes wait, the caller's line is not asked again: a
// hang-up behind them is seen once they are taken, and a caller typing flat
// out costs no system call per key here.
bool DescriptorPort::CarrierLost() {
  if (Waiting() == 0) Pump();
  return hung_up_ || LineDown();
}

bool DescriptorPort::CarrierLossSeen() { return hung_up_ || LineDown(); }

void DescriptorPort::Send(std::string_view bytes) { SendRaw(bytes); }

// Writes at once and asks the descriptor about the caller only when it is
// full: a hang-up shows in the write's error or in the wait for room. Never
// reads input, so a send made while input is decoded cannot recurse. Every
// wait for room (a second at most) and every signal goes to the stall
// watch, so a caller who takes the bytes slowly or not at all cannot keep
// the door from its signals and clocks.
void DescriptorPort::SendRaw(std::string_view bytes) {
  bool moved = true;  // bytes went out since the watch was last told
  while (!bytes.empty() && out_fd_ >= 0 && !CarrierLossSeen()) {
    size_t size = std::min(bytes.size(), kSendChunk);
    // Never left waiting inside the kernel for a stalled peer.
    ssize_t put = out_is_socket_ ? send(out_fd_, bytes.data(), size, MSG_DONTWAIT | MSG_NOSIGNAL)
                                 : write(WriteFd(), bytes.data(), size);
    if (put > 0) {
      bytes.remove_prefix(static_cast<size_t>(put));
      moved = true;
      continue;
    }
    const bool interrupted = put < 0 && errno == EINTR;
    if (put < 0 && !interrupted && errno != EAGAIN && errno != EWOULDBLOCK) {
      OnError(errno);
      continue;
    }
    if (!interrupted) WaitWritable();
    if (!SendStalled(moved)) return;
    moved = false;
  }
}

void DescriptorPort::WaitUntilTaken(int max_ms) {
  for (int waited = 0; waited < max_ms && out_fd_ >= 0 && !CarrierLossSeen(); ++waited) {
    int queued = 0;
    if (ioctl(out_fd_, TIOCOUTQ, &queued) != 0 || queued == 0) return;  // a pipe cannot tell
    poll(nullptr, 0, 1);
  }
}

// Until there is room or a second has gone (the stall watch then looks for
// signals and clocks); the loop looks at the carrier either way.
void DescriptorPort::WaitWritable() { PollLink(POLLRDHUP, POLLOUT, kWritableSliceMillis); }

}  // namespace knowloft
