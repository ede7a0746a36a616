// Option negotiation of the caller's telnet connection: the door offers to
// echo and to suppress go-ahead, asks the client to suppress go-ahead (so a
// client sends each key at once and does not echo), accepts binary
// transmission, and refuses every other option. A reply is never answered,
// so two ends cannot talk each other into a loop.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace knowloft {

namespace telnet {
constexpr uint8_t kSe = 240, kSb = 250, kWill = 251, kWont = 252, kDo = 253, kDont = 254,
                  kIac = 255;
constexpr uint8_t kBinary = 0, kEcho = 1, kSuppressGoAhead = 3;
}  // namespace telnet

class TelnetOptions {
 public:
  // The door's requests for the options it wants; made once per
  // connection, so "" from the second call on.
  std::string Announce();
  // The reply owed to the peer's `verb` (WILL, WONT, DO, DONT) about
  // `option`: "" when none is owed.
  std::string Answer(uint8_t verb, uint8_t option);
  // Whether the door performs `option` itself / the peer performs it.
  bool Ours(uint8_t option) const { return ours_[option] == Mode::kOn; }
  bool Theirs(uint8_t option) const { return theirs_[option] == Mode::kOn; }

 private:
  enum class Mode : uint8_t { kOff, kAsked, kOn };
  using Modes = std::array<Mode, 256>;
  // Moves one side's mode on the peer's yes/no and gives the reply verb
  // (0: no reply).
  static uint8_t Settle(Mode& mode, bool peer_says_yes, bool acceptable, uint8_t yes_verb,
                        uint8_t no_verb);

  Modes ours_{};    // options the door performs (the peer's DO/DONT)
  Modes theirs_{};  // options the peer performs (the peer's WILL/WONT)
  bool announced_ = false;
};

}  // namespace knowloft
