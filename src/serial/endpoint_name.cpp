/*
 * Turns the text that names a port's endpoint into a kind plus a descriptor, a host and port, or a
 * path. EndpointTextFor picks the text, and ParseEndpointName tries the fixed word and the
 * prefixes before it takes the text as a device path. Once a prefix matches, its helper's answer
 * is final, so "fd:x" gives no endpoint rather than a device called "fd:x". Nothing here opens or
 * checks what is named.
 */
#include "serial/endpoint_name.h"

#include <charconv>

namespace knowloft {

namespace {

// The number that `digits` is, when the whole text is one.
std::optional<int> WholeNumber(std::string_view digits) {
  // from_chars accepts a leading minus, so without the digit test "fd:-1" would give -1, the value
  // that stands for no descriptor.
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  int number = -1;
  auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Catches a number too large for int and text left over after the digits, as in "5x".
  if (err != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

// The descriptor number after `prefix`, when the whole rest is one.
std::optional<int> DescriptorAfter(std::string_view text, std::string_view prefix) {
  // The caller must have matched `prefix` already: substr throws when the text is shorter than it.
  return WholeNumber(text.substr(prefix.size()));
}

std::optional<EndpointName> DescriptorEndpoint(std::string_view text, std::string_view prefix,
                                               EndpointKind kind) {
  std::optional<int> fd = DescriptorAfter(text, prefix);
  if (!fd) return std::nullopt;
  return EndpointName{.kind = kind, .fd = *fd, .path = {}};
}

// "HOST:PORT" after "tcp:"; an IPv6 host is bracketed so that its colons
// are not taken for the port's.
std::optional<EndpointName> TcpEndpoint(std::string_view address) {
  std::string_view host;
  std::string_view port;
  if (address.starts_with('[')) {
    size_t close = address.find(']');
    // With "[::1]" the bracket is last, so substr starts at the end and yields an empty text, not
    // an exception, and the missing port is refused.
    if (close == std::string_view::npos || address.substr(close + 1, 1) != ":") return std::nullopt;
    host = address.substr(1, close - 1);
    port = address.substr(close + 2);
  } else {
    size_t colon = address.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    host = address.substr(0, colon);
    port = address.substr(colon + 1);
    // The split is at the last colon, so "::1:23" leaves the host "::1", which is refused for want
    // of brackets.
    if (host.find(':') != std::string_view::npos) return std::nullopt;
  }
  std::optional<int> number = WholeNumber(port);
  if (host.empty() || !number || *number < 1 || *number > 65535) return std::nullopt;
  return EndpointName{
      .kind = EndpointKind::kTcpConnect, .fd = -1, .path = std::string(host), .tcp_port = *number};
}

}  // namespace

std::optional<EndpointName> ParseEndpointName(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text == "stdio") return EndpointName{.kind = EndpointKind::kStdio, .path = {}};
  if (text.starts_with("fd:")) return DescriptorEndpoint(text, "fd:", EndpointKind::kDescriptor);
  if (text.starts_with("telnet:"))
    return DescriptorEndpoint(text, "telnet:", EndpointKind::kTelnet);
  if (text.starts_with("tcp:")) return TcpEndpoint(text.substr(4));
  return EndpointName{.kind = EndpointKind::kDevice, .path = std::string(text)};
}

std::string DefaultEndpointText(int port_number) {
  return "/dev/ttyS" + std::to_string(port_number - 1);
}

std::string EndpointTextFor(const Environment& env, int port_number,
                            std::string_view drop_file_endpoint) {
  std::string text = env.GetOr("KNOWLOFT_COM" + std::to_string(port_number));
  if (!text.empty()) return text;
  if (!drop_file_endpoint.empty()) return std::string(drop_file_endpoint);
  return DefaultEndpointText(port_number);
}

}  // namespace knowloft
