// A loopback port for a test's own server.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

// A port no one listens on now.
inline int FreePort() {
  int port = 0;
  int fd = BoundLoopbackSocket(port);
  if (fd >= 0) ::close(fd);
  return port;
}

}  // namespace knowloft::testing
