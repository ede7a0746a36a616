/*
 * Collects the opening byte by byte until four zero bytes have come, then cuts it into its three
 * fields. Each wait is given only the time left to one deadline, so a sender that trickles bytes
 * cannot stretch it. Fields runs only on a whole opening and relies on that: it does not check
 * that a terminator was found.
 */
#include "handshake.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace knowloft::rlogin {

namespace {

Handshake Fields(std::string_view bytes) {
  Handshake fields;
  std::string* field[] = {&fields.client_user, &fields.server_user, &fields.terminal};
  // Skips the leading zero byte. In "\0ann\0bob\0ansi\0" the fields start at 1, 5 and 9.
  size_t start = 1;
  for (std::string* to : field) {
    size_t end = bytes.find('\0', start);
    *to = std::string(bytes.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

}  // namespace

std::variant<Handshake, HandshakeFault> ReadHandshake(int fd, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::string bytes;
  // One byte a read: the opening is short, and the caller's first keys
  // after it must stay unread for the door.
  int zeros = 0;
  while (zeros < 4) {
    // Checked before the read, so an opening of exactly 512 bytes still passes and a 513th byte is
    // never taken.
    if (bytes.size() >= kLongestHandshake) return HandshakeFault::kTooLong;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return HandshakeFault::kTimedOut;
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return ready == 0 ? HandshakeFault::kTimedOut : HandshakeFault::kClosed;
    char byte;
    ssize_t n = read(fd, &byte, 1);
    // Nothing was read after all, so go back to poll; the deadline still bounds the retries.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return HandshakeFault::kClosed;
    // A wrong first byte ends it at once, without waiting for the deadline.
    if (bytes.empty() && byte != '\0') return HandshakeFault::kMalformed;
    zeros += byte == '\0';
    bytes += byte;
  }
  return Fields(bytes);
}

const char* HandshakeFaultText(HandshakeFault fault) {
  switch (fault) {
    case HandshakeFault::kTimedOut:
      return "the RLogin opening did not come in time";
    case HandshakeFault::kTooLong:
      return "the RLogin opening is longer than 512 bytes";
    case HandshakeFault::kClosed:
      return "the connection ended before the RLogin opening was whole";
    case HandshakeFault::kMalformed:
      return "the connection does not open as RLogin does";
  }
  return "";
}

}  // namespace knowloft::rlogin
