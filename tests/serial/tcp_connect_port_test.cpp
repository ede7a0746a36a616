// The connect-back endpoint against a real listening socket: the BBS's side
// is a socket the test listens on, the door's side the endpoint.
#include "serial/tcp_connect_port.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "serial/endpoint_name.h"
#include "serial/endpoint_ports.h"
#include "support/loopback_port.h"

namespace knowloft {
namespace {

constexpr int kFlow = kFlowRtsCts | kFlowXonXoff;

// A socket on 127.0.0.1 with a port of the kernel's choosing.
class Listener {
 public:
  explicit Listener(bool listening = true) {
    fd_ = testing::BoundLoopbackSocket(port_, SOCK_CLOEXEC);
    EXPECT_GE(fd_, 0) << "no loopback port could be bound";
    if (listening) {
      EXPECT_EQ(listen(fd_, 4), 0);
    }
  }
  ~Listener() {
    if (peer_ >= 0) close(peer_);
    close(fd_);
  }
  int port() const { return port_; }
  std::string Endpoint() const { return "tcp:127.0.0.1:" + std::to_string(port_); }
  void Accept() { peer_ = accept(fd_, nullptr, nullptr); }
  void Send(std::string_view bytes) const {
    ASSERT_EQ(send(peer_, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
  }
  std::string Received(size_t want) const {
    std::string got;
    char buffer[256];
    while (got.size() < want) {
      ssize_t n = recv(peer_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      got.append(buffer, n);
    }
    return got;
  }
  void HangUp() {
    close(peer_);
    peer_ = -1;
  }

 private:
  int fd_ = -1;
  int peer_ = -1;
  int port_ = 0;
};

std::unique_ptr<SerialPort> EndpointFor(const std::string& text) {
  std::optional<EndpointName> name = ParseEndpointName(text);
  EXPECT_TRUE(name) << text;
  return name ? MakeEndpoint(*name) : nullptr;
}

// Waits (a second at most) for a byte or the hang-up to reach the endpoint.
void AwaitLine(SerialPort& port) {
  for (int i = 0; i < 1000 && !port.CharReady() && !port.CarrierLost(); ++i) usleep(1000);
}

TEST(TcpConnectPort, PlaysBothWaysOnTheConnectionAndLosesTheCarrierWhenItDrops) {
  Listener bbs;
  std::unique_ptr<SerialPort> port = EndpointFor(bbs.Endpoint());
  ASSERT_TRUE(port->Open(kFlow));
  bbs.Accept();
  EXPECT_FALSE(port->CarrierLost());
  port->Send("Welcome\r\n");
  EXPECT_EQ(bbs.Received(9), "Welcome\r\n");
  bbs.Send("y\xff");
  AwaitLine(*port);
  EXPECT_EQ(port->ReadChar(), 'y');
  EXPECT_EQ(port->ReadChar(), 0xff) << "plain bytes: no telnet decoding";
  port->Close();
  ASSERT_TRUE(port->Open(kFlow)) << "opening again keeps the connection";
  port->Send("again");
  EXPECT_EQ(bbs.Received(5), "again");
  bbs.HangUp();
  AwaitLine(*port);
  EXPECT_TRUE(port->CarrierLost());
  port->Send("nobody there");  // must neither block nor raise SIGPIPE
  EXPECT_TRUE(port->CarrierLossSeen());
}

TEST(TcpConnectPort, ARefusedConnectionOpensWithTheCarrierLost) {
  Listener gone(false);  // bound, not listening: the kernel refuses
  std::unique_ptr<SerialPort> port = EndpointFor(gone.Endpoint());
  ASSERT_TRUE(port->Open(kFlow));
  EXPECT_TRUE(port->CarrierLost());
  EXPECT_TRUE(port->CarrierLossSeen());
  EXPECT_FALSE(port->CharReady());
  port->Send("lost");
  ASSERT_TRUE(port->Open(kFlow)) << "still the same lost caller";
  EXPECT_TRUE(port->CarrierLost());
}

TEST(TcpConnectPort, AHostWithoutAnAddressDoesNotOpen) {
  std::unique_ptr<SerialPort> port = EndpointFor("tcp:no-such-board.invalid:2323");
  EXPECT_FALSE(port->Open(kFlow));
}

}  // namespace
}  // namespace knowloft
