// The caller's own telnet connection on an inherited socket: the telnet
// protocol is taken out of the input and 255 is doubled on output. At the
// first Open the door asks for character mode without local echo.
#pragma once

#include "serial/fd_port.h"
#include "serial/telnet_decoder.h"

namespace knowloft {

class TelnetPort : public FdPort {
 public:
  explicit TelnetPort(int fd) : FdPort(fd) {}
  bool Open(int flow_control) override;
  void Send(std::string_view bytes) override;

 private:
  void TakeReceived(std::string_view received, std::string& input) override;

  TelnetDecoder decoder_;
};

}  // namespace knowloft
