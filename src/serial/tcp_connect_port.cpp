#include "serial/tcp_connect_port.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

namespace knowloft {

namespace {

// How long a BBS that neither accepts nor refuses is waited for: a caller
// left at a silent door for longer would hang up anyway.
constexpr int kConnectMillis = 10000;

// A connected socket to one of the host's addresses, or -1.
int ConnectTo(const addrinfo& address) {
  int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                    address.ai_protocol);
  if (fd < 0) return -1;
  if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
    if (errno != EINPROGRESS) {
      ::close(fd);
      return -1;
    }
    pollfd wait{fd, POLLOUT, 0};
    int error = 0;
    socklen_t size = sizeof error;
    int ready = 0;
    do {
      ready = ::poll(&wait, 1, kConnectMillis);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
      ::close(fd);
      return -1;
    }
  }
  // Keys go out as typed, not gathered into fewer packets.
  int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

}  // namespace

TcpConnectPort::TcpConnectPort(std::string host, int port)
    : DescriptorPort(-1, -1), host_(std::move(host)), port_(port) {}

TcpConnectPort::~TcpConnectPort() {
  if (fd_ >= 0) ::close(fd_);
}

bool TcpConnectPort::Open(int /*flow_control*/) {
  IgnoreBrokenPipe();
  if (fd_ >= 0 || refused_) return true;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port_);
  if (::getaddrinfo(host_.c_str(), service.c_str(), &hints, &found) != 0 || !found) return false;
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
  for (const addrinfo* a = found; a && fd_ < 0; a = a->ai_next) fd_ = ConnectTo(*a);
  if (fd_ < 0) {
    refused_ = true;
    return true;
  }
  UseDescriptors(fd_, fd_);
  return true;
}

}  // namespace knowloft
