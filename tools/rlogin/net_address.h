// The addresses a board may call from: one address or a network in CIDR
// form, IPv4 or IPv6. An IPv4 caller that arrives on an IPv6 socket
// (::ffff:192.0.2.7) is matched as the IPv4 address it is.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace knowloft::rlogin {

struct NetAddress {
  bool v6 = false;
  std::array<uint8_t, 16> bytes{};  // IPv4 in the first four
  bool operator==(const NetAddress&) const = default;
};

// "192.0.2.7", "2001:db8::1"; an IPv4-mapped IPv6 address comes back as IPv4.
std::optional<NetAddress> ParseNetAddress(std::string_view text);
std::string AddressText(const NetAddress& address);

struct Network {
  NetAddress base;
  int prefix_bits = 0;
  bool Contains(const NetAddress& address) const;
};

// "192.0.2.7" (the one address), "10.0.0.0/8", "2001:db8::/32".
std::optional<Network> ParseNetwork(std::string_view text);

}  // namespace knowloft::rlogin
