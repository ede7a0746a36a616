// A loopback port for a test's own server.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <random>

namespace knowloft::testing {

// A socket bound to a loopback port of the kernel's choosing, which is put
// in `port`; -1 when none could be bound. `flags` go with the socket's type
// (SOCK_CLOEXEC, say).
inline int BoundLoopbackSocket(int& port, int flags = 0) {
  int fd = ::socket(AF_INET, SOCK_STREAM | flags, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

// A port no one listens on now, for a server the test starts next. It lies
// below the range the kernel takes the ports of outgoing connections from:
// the tests' own callers, hundreds at once, cannot take it before the
// server binds it.
inline int FreePort() {
  int outgoing_low = 32768;
  if (std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range"); range) range >> outgoing_low;
  constexpr int kLowest = 10000;
  std::random_device random;
  for (int tries = 0; tries < 100 && outgoing_low > kLowest; ++tries) {
    int port = kLowest + static_cast<int>(random() % static_cast<unsigned>(outgoing_low - kLowest));
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (free) return port;
  }
  int port = 0;  // the kernel's pick, then
  int fd = BoundLoopbackSocket(port);
  if (fd >= 0) ::close(fd);
  return port;
}

}  // namespace knowloft::testing
