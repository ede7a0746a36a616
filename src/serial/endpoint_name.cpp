#include "serial/endpoint_name.h"

#include <charconv>

namespace knowloft {

namespace {

// The descriptor number after `prefix`, when the whole rest is one.
std::optional<int> DescriptorAfter(std::string_view text, std::string_view prefix) {
  std::string_view digits = text.substr(prefix.size());
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  int fd = -1;
  auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
  if (err != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return fd;
}

std::optional<EndpointName> DescriptorEndpoint(std::string_view text, std::string_view prefix,
                                               EndpointKind kind) {
  std::optional<int> fd = DescriptorAfter(text, prefix);
  if (!fd) return std::nullopt;
  return EndpointName{.kind = kind, .fd = *fd, .path = {}};
}

}  // namespace

std::optional<EndpointName> ParseEndpointName(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text == "stdio") return EndpointName{.kind = EndpointKind::kStdio, .path = {}};
  if (text.starts_with("fd:")) return DescriptorEndpoint(text, "fd:", EndpointKind::kDescriptor);
  if (text.starts_with("telnet:"))
    return DescriptorEndpoint(text, "telnet:", EndpointKind::kTelnet);
  if (text.starts_with("rlogin:"))
    return DescriptorEndpoint(text, "rlogin:", EndpointKind::kRlogin);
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
