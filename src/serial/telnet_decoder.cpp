#include "serial/telnet_decoder.h"

namespace knowloft {

using namespace telnet;

namespace {
constexpr uint8_t kCr = 13, kLf = 10, kNul = 0;
}

void TelnetDecoder::Decode(std::string_view received, std::string& data, std::string& replies) {
  for (char byte : received) Step(static_cast<uint8_t>(byte), data, replies);
}

void TelnetDecoder::Step(uint8_t byte, std::string& data, std::string& replies) {
  switch (state_) {
    case State::kData:
      OnData(byte, data);
      break;
    case State::kAfterCr:
      state_ = State::kData;
      if (byte != kLf && byte != kNul) OnData(byte, data);
      break;
    case State::kCommand:
      OnCommand(byte, data);
      break;
    case State::kOption:
      replies += options_.Answer(verb_, byte);
      state_ = State::kData;
      break;
    case State::kSubnegotiation:
      if (byte == kIac)
        state_ = State::kSubCommand;
      else if (++subnegotiation_length_ >= kMaxSubnegotiation)
        state_ = State::kData;
      break;
    case State::kSubCommand:
      OnSubCommand(byte, data);
      break;
  }
}

void TelnetDecoder::OnData(uint8_t byte, std::string& data) {
  if (byte == kIac) {
    state_ = State::kCommand;
    return;
  }
  data += static_cast<char>(byte);
  if (byte == kCr) state_ = State::kAfterCr;
}

void TelnetDecoder::OnCommand(uint8_t byte, std::string& data) {
  state_ = State::kData;
  if (byte == kIac) {
    data += static_cast<char>(kIac);
  } else if (byte >= kWill && byte <= kDont) {
    verb_ = byte;
    state_ = State::kOption;
  } else if (byte == kSb) {
    state_ = State::kSubnegotiation;
    subnegotiation_length_ = 0;
  }
  // Every other command (NOP, GA, AYT, ...) carries nothing for the door.
}

// IAC SE ends the subnegotiation and IAC IAC is a 255 inside it; any other
// command means the peer never ended it, so it is taken as a command of its
// own rather than letting an unterminated subnegotiation swallow the call.
void TelnetDecoder::OnSubCommand(uint8_t byte, std::string& data) {
  if (byte == kSe) {
    state_ = State::kData;
  } else if (byte == kIac) {
    // An escaped 255 is two bytes of the subnegotiation: a peer sending
    // nothing but IAC IAC must meet the bound too.
    subnegotiation_length_ += 2;
    state_ = subnegotiation_length_ >= kMaxSubnegotiation ? State::kData : State::kSubnegotiation;
  } else {
    OnCommand(byte, data);
  }
}

std::string TelnetEncode(std::string_view bytes) {
  std::string encoded;
  encoded.reserve(bytes.size());
  for (char byte : bytes) {
    encoded += byte;
    if (static_cast<uint8_t>(byte) == kIac) encoded += byte;
  }
  return encoded;
}

}  // namespace knowloft
