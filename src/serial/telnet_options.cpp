/*
 * Keeps one mode per option for each side of the connection and works out the three-byte commands
 * owed to the peer. Announce marks its options as asked, which lets Settle tell the peer's answer
 * to them from a new request. Nothing is sent here: the commands are returned as strings for the
 * caller to send.
 */
#include "serial/telnet_options.h"

namespace knowloft {

using namespace telnet;

namespace {

bool WeOffer(uint8_t option) {
  return option == kEcho || option == kSuppressGoAhead || option == kBinary;
}

bool WeAccept(uint8_t option) { return option == kSuppressGoAhead || option == kBinary; }

std::string Command(uint8_t verb, uint8_t option) {
  return {static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(option)};
}

}  // namespace

std::string TelnetOptions::Announce() {
  if (announced_) return "";
  announced_ = true;
  std::string requests;
  for (uint8_t option : {kEcho, kSuppressGoAhead}) {
    // An option the peer already turned on before the announcement is not requested again.
    if (ours_[option] != Mode::kOff) continue;
    ours_[option] = Mode::kAsked;
    requests += Command(kWill, option);
  }
  if (theirs_[kSuppressGoAhead] == Mode::kOff) {
    theirs_[kSuppressGoAhead] = Mode::kAsked;
    requests += Command(kDo, kSuppressGoAhead);
  }
  return requests;
}

// A yes to a mode already on, a no to one already off, and any answer to
// the door's own request are acknowledgements: they get no reply.
uint8_t TelnetOptions::Settle(Mode& mode, bool peer_says_yes, bool acceptable, uint8_t yes_verb,
                              uint8_t no_verb) {
  if (mode == Mode::kAsked) {
    mode = peer_says_yes ? Mode::kOn : Mode::kOff;
    return 0;
  }
  if (peer_says_yes == (mode == Mode::kOn)) return 0;
  // The mode stays off after a refusal, so a repeated request is refused again. WILL 1 (echo) from
  // the peer gives DONT 1, the bytes 255 254 1.
  if (peer_says_yes && !acceptable) return no_verb;
  mode = peer_says_yes ? Mode::kOn : Mode::kOff;
  return peer_says_yes ? yes_verb : no_verb;
}

std::string TelnetOptions::Answer(uint8_t verb, uint8_t option) {
  uint8_t reply = 0;
  switch (verb) {
    case kDo:
      reply = Settle(ours_[option], true, WeOffer(option), kWill, kWont);
      break;
    case kDont:
      // A no is accepted for every option, as Settle checks acceptability only for a yes.
      reply = Settle(ours_[option], false, true, kWill, kWont);
      break;
    case kWill:
      reply = Settle(theirs_[option], true, WeAccept(option), kDo, kDont);
      break;
    case kWont:
      reply = Settle(theirs_[option], false, true, kDo, kDont);
      break;
    default:
      break;
  }
  return reply ? Command(reply, option) : "";
}

}  // namespace knowloft
