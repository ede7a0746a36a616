/*
 * Checks how a port's endpoint text becomes an endpoint object. One table runs texts through
 * ParseEndpointName, and the other tests put texts into a MapEnvironment, build EndpointPorts over
 * it and look at the concrete class PortFor returns. No test opens a port, so the descriptors,
 * devices and hosts named here need not exist. Names from NameEndpoint are given before the first
 * PortFor, which hands back the same object when asked again.
 */
#include "serial/endpoint_ports.h"

#include <gtest/gtest.h>

#include "serial/fd_port.h"
#include "serial/serial_device_port.h"
#include "serial/stdio_port.h"
#include "serial/tcp_connect_port.h"
#include "serial/telnet_port.h"

namespace knowloft {
namespace {

// An expected nullopt means the text must be refused.
struct NameCase {
  const char* text;
  std::optional<EndpointName> expected;
};

EndpointName Descriptor(EndpointKind kind, int fd) { return {.kind = kind, .fd = fd, .path = {}}; }
// Leaves fd and tcp_port at their defaults; the comparison with the parsed name relies on the
// parser leaving them so too.
EndpointName Device(const char* path) { return {.kind = EndpointKind::kDevice, .path = path}; }
EndpointName Tcp(const char* host, int port) {
  return {.kind = EndpointKind::kTcpConnect, .fd = -1, .path = host, .tcp_port = port};
}

TEST(ParseEndpointName, NamesEachKindAndRefusesMalformedDescriptors) {
  // A text with no known prefix is a device path, so "stdio2" is a device, but a known prefix with
  // a bad rest is refused, never retried as a path. 99999999999 does not fit a 32-bit int. TCP
  // ports run from 1 to 65535, and a host that itself contains colons needs brackets:
  // "tcp:[::1]:65535" gives host "::1", while "tcp:::1:23" is refused.
  const NameCase cases[] = {
      {"stdio", EndpointName{.kind = EndpointKind::kStdio, .path = {}}},
      {"fd:0", Descriptor(EndpointKind::kDescriptor, 0)},
      {"fd:17", Descriptor(EndpointKind::kDescriptor, 17)},
      {"telnet:4", Descriptor(EndpointKind::kTelnet, 4)},
      {"/dev/ttyS0", Device("/dev/ttyS0")},
      {"/dev/serial/by-id/usb-FTDI", Device("/dev/serial/by-id/usb-FTDI")},
      {"stdio2", Device("stdio2")},
      {"", std::nullopt},
      {"fd:", std::nullopt},
      {"fd:x", std::nullopt},
      {"fd:-1", std::nullopt},
      {"fd:+3", std::nullopt},
      {"fd:3x", std::nullopt},
      {"fd: 3", std::nullopt},
      {"fd:99999999999", std::nullopt},
      {"telnet:", std::nullopt},
      {"telnet:-2", std::nullopt},
      {"tcp:127.0.0.1:2323", Tcp("127.0.0.1", 2323)},
      {"tcp:bbs.example.org:1", Tcp("bbs.example.org", 1)},
      {"tcp:[::1]:65535", Tcp("::1", 65535)},
      {"tcp:localhost", std::nullopt},
      {"tcp::23", std::nullopt},
      {"tcp:host:", std::nullopt},
      {"tcp:host:0", std::nullopt},
      {"tcp:host:65536", std::nullopt},
      {"tcp:host:23x", std::nullopt},
      {"tcp:::1:23", std::nullopt},
      {"tcp:[::1]23", std::nullopt},
      {"tcp:[]:23", std::nullopt},
  };
  for (const NameCase& c : cases) EXPECT_EQ(ParseEndpointName(c.text), c.expected) << c.text;
}

TEST(EndpointPorts, MakesTheNamedEndpointOnceForPortsOneToFifteen) {
  MapEnvironment env;
  env.values = {{"KNOWLOFT_COM2", "stdio"},    {"KNOWLOFT_COM3", "fd:5"},
                {"KNOWLOFT_COM4", "telnet:6"}, {"KNOWLOFT_COM5", "fd:x"},
                {"KNOWLOFT_COM6", ""},         {"KNOWLOFT_COM7", "tcp:127.0.0.1:2323"}};
  EndpointPorts ports(env);
  EXPECT_NE(dynamic_cast<SerialDevicePort*>(ports.PortFor(1)), nullptr);
  EXPECT_NE(dynamic_cast<StdioPort*>(ports.PortFor(2)), nullptr);
  EXPECT_NE(dynamic_cast<FdPort*>(ports.PortFor(3)), nullptr);
  // The cast to FdPort would also succeed for a class derived from it, so this rules out telnet
  // handling on a plain fd endpoint.
  EXPECT_EQ(dynamic_cast<TelnetPort*>(ports.PortFor(3)), nullptr);
  EXPECT_NE(dynamic_cast<TelnetPort*>(ports.PortFor(4)), nullptr);
  // A malformed text yields no port instead of falling back to the default device; the empty text
  // for port 6 does fall back.
  EXPECT_EQ(ports.PortFor(5), nullptr);
  EXPECT_NE(dynamic_cast<SerialDevicePort*>(ports.PortFor(6)), nullptr);
  EXPECT_NE(dynamic_cast<TcpConnectPort*>(ports.PortFor(7)), nullptr);
  EXPECT_NE(ports.PortFor(15), nullptr);
  EXPECT_EQ(ports.PortFor(0), nullptr);
  EXPECT_EQ(ports.PortFor(16), nullptr);
  EXPECT_EQ(ports.PortFor(2), ports.PortFor(2));
  // Device numbers start at 0, so port n defaults to ttyS(n-1).
  EXPECT_EQ(DefaultEndpointText(1), "/dev/ttyS0");
  EXPECT_EQ(DefaultEndpointText(15), "/dev/ttyS14");
}

// The drop file may name a port's endpoint; the sysop's variable still wins.
TEST(EndpointPorts, TheDropFilesEndpointServesWhenTheVariableIsUnset) {
  MapEnvironment env;
  env.values = {{"KNOWLOFT_COM2", "stdio"}, {"KNOWLOFT_COM3", ""}};
  EndpointPorts ports(env);
  for (int n : {1, 2, 3}) ports.NameEndpoint(n, "fd:7");
  // One past the last port: the call must simply be harmless.
  ports.NameEndpoint(16, "fd:7");
  EXPECT_NE(dynamic_cast<FdPort*>(ports.PortFor(1)), nullptr);
  EXPECT_NE(dynamic_cast<StdioPort*>(ports.PortFor(2)), nullptr);
  EXPECT_NE(dynamic_cast<FdPort*>(ports.PortFor(3)), nullptr) << "an emptied variable is unset";
  EXPECT_NE(dynamic_cast<SerialDevicePort*>(ports.PortFor(4)), nullptr);
  // The order is variable, then the given text, then the default device: port 3 with both empty
  // ends at /dev/ttyS2.
  EXPECT_EQ(EndpointTextFor(env, 2, "fd:7"), "stdio");
  EXPECT_EQ(EndpointTextFor(env, 3, "fd:7"), "fd:7");
  EXPECT_EQ(EndpointTextFor(env, 3, ""), "/dev/ttyS2");
}

}  // namespace
}  // namespace knowloft
