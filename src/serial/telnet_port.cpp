#include "serial/telnet_port.h"

namespace knowloft {

bool TelnetPort::Open(int flow_control) {
  if (!FdPort::Open(flow_control)) return false;
  SendRaw(decoder_.Announce());  // empty after the first Open: the options stay settled
  return true;
}

void TelnetPort::Send(std::string_view bytes) { SendRaw(TelnetEncode(bytes)); }

void TelnetPort::TakeReceived(std::string_view received, std::string& input) {
  std::string replies;
  decoder_.Decode(received, input, replies);
  SendRaw(replies);
}

}  // namespace knowloft
