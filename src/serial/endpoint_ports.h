// The real ports: port number n (1..15) is the endpoint that the variable
// KNOWLOFT_COM<n> names (see serial/endpoint_name.h), else the one the drop
// file named, by default the serial device /dev/ttyS<n-1>. Each endpoint is
// made once and kept.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/environment.h"
#include "platform/inherited_handles.h"
#include "platform/platform.h"
#include "serial/endpoint_name.h"

namespace knowloft {

// A new, unopened endpoint of the kind `name` says.
std::unique_ptr<SerialPort> MakeEndpoint(const EndpointName& name);

class EndpointPorts : public PortProvider {
 public:
  // `env` and `inherited` must outlive the provider. Without `inherited`
  // no handle is found at fault.
  explicit EndpointPorts(const Environment& env, const InheritedHandles* inherited = nullptr)
      : env_(env), inherited_(inherited) {}
  // Null for a port number outside 1..15 or a variable that names nothing.
  SerialPort* PortFor(int port_number) override;
  void NameEndpoint(int port_number, const std::string& endpoint_text) override;
  // A descriptor endpoint ("fd:N", "telnet:N", "rlogin:N") checked against the handles
  // the process was started with.
  std::optional<std::string> EndpointFault(int port_number) const override;

 private:
  static constexpr int kLastPort = 15;
  const Environment& env_;
  const InheritedHandles* inherited_;
  std::array<std::unique_ptr<SerialPort>, kLastPort + 1> ports_;
  std::array<std::string, kLastPort + 1> named_;
};

}  // namespace knowloft
