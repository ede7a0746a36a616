// The caller behind a BBS that gives the door a TCP port to connect to
// instead of handing it a socket: the door connects at Open and plays on
// that connection with plain bytes. A BBS that refuses the connection, or
// does not answer within a bounded time, is a caller already gone: the
// carrier is lost, as when the connection drops later.
#pragma once

#include <string>

#include "serial/descriptor_port.h"

namespace knowloft {

class TcpConnectPort : public DescriptorPort {
 public:
  TcpConnectPort(std::string host, int port);
  ~TcpConnectPort() override;
  // Connects once; opening again keeps the same connection. False only
  // when the host has no address (a name the sysop mistyped): a refused
  // or unanswered connection opens with the carrier lost.
  bool Open(int flow_control) override;
  // The connection stays: it ends when the door exits.
  void Close() override {}

 private:
  bool LineDown() override { return refused_; }

  std::string host_;
  int port_;
  int fd_ = -1;
  bool refused_ = false;
};

}  // namespace knowloft
