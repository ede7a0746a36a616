// The client's opening of an RLogin connection: a zero byte, then the
// client's user name, the server's user name and the terminal type with
// its speed ("ansi-bbs/38400", or Synchronet's "xtrn=CODE"), each ended by
// a zero byte. It is read within a bounded time and size: a connection
// that sends it slowly, never, or too long is dropped before it holds a
// node or more than these few bytes.
#pragma once

#include <string>
#include <variant>

namespace knowloft::rlogin {

struct Handshake {
  std::string client_user;
  std::string server_user;
  std::string terminal;
};

enum class HandshakeFault { kTimedOut, kTooLong, kClosed, kMalformed };

// The most bytes the whole opening may take, its four zero bytes counted.
constexpr size_t kLongestHandshake = 512;

// Reads from `fd` (blocking or not) until the opening is whole or `seconds`
// have passed since the call. Reads no byte past it: what the client types
// next stays for the door.
std::variant<Handshake, HandshakeFault> ReadHandshake(int fd, int seconds);

const char* HandshakeFaultText(HandshakeFault fault);

}  // namespace knowloft::rlogin
