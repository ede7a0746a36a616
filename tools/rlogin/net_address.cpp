/*
 * Turns address text into bytes in network order and compares them with networks bit by bit.
 * ParseNetwork builds on ParseNetAddress, so a mapped IPv6 base becomes IPv4 and its prefix may
 * then be at most 32. Contains works on that common form, and an address of the other family never
 * matches.
 */
#include "net_address.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>

namespace knowloft::rlogin {

std::optional<NetAddress> ParseNetAddress(std::string_view text) {
  std::string copy(text);
  NetAddress address;
  if (inet_pton(AF_INET, copy.c_str(), address.bytes.data()) == 1) return address;
  in6_addr v6{};
  if (inet_pton(AF_INET6, copy.c_str(), &v6) != 1) return std::nullopt;
  if (IN6_IS_ADDR_V4MAPPED(&v6)) {
    std::memcpy(address.bytes.data(), v6.s6_addr + 12, 4);
    return address;
  }
  address.v6 = true;
  std::memcpy(address.bytes.data(), v6.s6_addr, 16);
  return address;
}

std::string AddressText(const NetAddress& address) {
  char text[INET6_ADDRSTRLEN] = "";
  inet_ntop(address.v6 ? AF_INET6 : AF_INET, address.bytes.data(), text, sizeof text);
  return text;
}

bool Network::Contains(const NetAddress& address) const {
  if (address.v6 != base.v6) return false;
  int bits = prefix_bits;
  for (size_t i = 0; bits > 0; ++i, bits -= 8) {
    uint8_t mask = bits >= 8 ? 0xFF : static_cast<uint8_t>(0xFF << (8 - bits));
    if ((address.bytes[i] & mask) != (base.bytes[i] & mask)) return false;
  }
  return true;
}

std::optional<Network> ParseNetwork(std::string_view text) {
  size_t slash = text.find('/');
  std::optional<NetAddress> base = ParseNetAddress(text.substr(0, slash));
  if (!base) return std::nullopt;
  int most = base->v6 ? 128 : 32;
  Network network{*base, most};
  if (slash == std::string_view::npos) return network;
  std::string_view digits = text.substr(slash + 1);
  auto [end, err] =
      std::from_chars(digits.data(), digits.data() + digits.size(), network.prefix_bits);
  if (digits.empty() || err != std::errc() || end != digits.data() + digits.size() ||
      network.prefix_bits < 0 || network.prefix_bits > most)
    return std::nullopt;
  return network;
}

}  // namespace knowloft::rlogin
