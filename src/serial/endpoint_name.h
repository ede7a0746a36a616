// What the text of KNOWLOFT_COM<n> names: the caller on stdio, an inherited
// descriptor with plain bytes or with telnet, a TCP address the door
// connects to (a BBS that gives its door a port instead of a socket), or a
// serial device path.
// Parsing is pure; a text that names nothing usable gives no endpoint.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace knowloft {

enum class EndpointKind { kDevice, kStdio, kDescriptor, kTelnet, kTcpConnect };

struct EndpointName {
  EndpointKind kind = EndpointKind::kDevice;
  int fd = -1;       // kDescriptor and kTelnet
  std::string path;  // kDevice; kTcpConnect: the host (no brackets)
  int tcp_port = 0;  // kTcpConnect: 1..65535
  bool operator==(const EndpointName&) const = default;
};

// "stdio", "fd:N", "telnet:N" (N a decimal descriptor number),
// "tcp:HOST:PORT" (HOST a name, an IPv4 address or a bracketed IPv6 one) or
// any other non-empty text as a device path. Empty text, a malformed N and
// a "tcp:" text without a host or a port 1..65535 give none.
std::optional<EndpointName> ParseEndpointName(std::string_view text);

// The device a port number uses when its variable is unset: /dev/ttyS<n-1>.
std::string DefaultEndpointText(int port_number);

// The endpoint text of port n: KNOWLOFT_COM<n> when it is set and not empty
// (a batch file clears a variable by emptying it), else the endpoint the
// drop file named when there is one, else the default device.
std::string EndpointTextFor(const Environment& env, int port_number,
                            std::string_view drop_file_endpoint);

}  // namespace knowloft
