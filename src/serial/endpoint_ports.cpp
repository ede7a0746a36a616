/*
 * Makes the port object for a port number on first request and keeps it in a slot indexed by that
 * number. The text is resolved anew until a port has been made, so NameEndpoint has to come before
 * the first successful PortFor to have an effect on it.
 */
#include "serial/endpoint_ports.h"

#include <string>

#include "serial/fd_port.h"
#include "serial/serial_device_port.h"
#include "serial/stdio_port.h"
#include "serial/tcp_connect_port.h"
#include "serial/telnet_port.h"

namespace knowloft {

std::unique_ptr<SerialPort> MakeEndpoint(const EndpointName& name) {
  switch (name.kind) {
    case EndpointKind::kStdio:
      return std::make_unique<StdioPort>();
    case EndpointKind::kDescriptor:
      return std::make_unique<FdPort>(name.fd);
    case EndpointKind::kTelnet:
      return std::make_unique<TelnetPort>(name.fd);
    case EndpointKind::kTcpConnect:
      return std::make_unique<TcpConnectPort>(name.path, name.tcp_port);
    case EndpointKind::kDevice:
      return std::make_unique<SerialDevicePort>(name.path);
  }
  return nullptr;
}

SerialPort* EndpointPorts::PortFor(int port_number) {
  if (port_number < 1 || port_number > kLastPort) return nullptr;
  // A reference to the slot itself, so the assignment below is what keeps the port for later
  // calls.
  std::unique_ptr<SerialPort>& port = ports_[port_number];
  if (port) return port.get();
  std::string text = EndpointTextFor(env_, port_number, named_[port_number]);
  // Text that names nothing leaves the slot null, and the next call tries again.
  if (std::optional<EndpointName> name = ParseEndpointName(text)) port = MakeEndpoint(*name);
  return port.get();
}

// Works from the text and not from the made port, so it can be asked before PortFor and creates
// nothing. Kinds without an inherited descriptor have no fault to report.
std::optional<std::string> EndpointPorts::EndpointFault(int port_number) const {
  if (!inherited_ || port_number < 1 || port_number > kLastPort) return std::nullopt;
  std::optional<EndpointName> name =
      ParseEndpointName(EndpointTextFor(env_, port_number, named_[port_number]));
  if (!name || (name->kind != EndpointKind::kDescriptor && name->kind != EndpointKind::kTelnet))
    return std::nullopt;
  return inherited_->FaultOf(name->fd);
}

void EndpointPorts::NameEndpoint(int port_number, const std::string& endpoint_text) {
  if (port_number >= 1 && port_number <= kLastPort) named_[port_number] = endpoint_text;
}

}  // namespace knowloft
