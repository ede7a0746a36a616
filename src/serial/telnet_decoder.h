// Takes the telnet protocol out of the caller's input, one byte at a time
// so that a command split across reads is still recognised: IAC IAC gives
// 255, option commands are answered through TelnetOptions and dropped,
// subnegotiations (up to 1 KB) and other commands are dropped, and CR LF or CR NUL
// arrive as one CR (ENTER). The CR is delivered at once, not held back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "serial/telnet_options.h"

namespace knowloft {

class TelnetDecoder {
 public:
  // The requests that open the connection (see TelnetOptions::Announce).
  std::string Announce() { return options_.Announce(); }
  // Appends the caller's own bytes from `received` to `data` and the
  // replies owed to the peer to `replies`.
  void Decode(std::string_view received, std::string& data, std::string& replies);
  const TelnetOptions& options() const { return options_; }

 private:
  enum class State : uint8_t {
    kData,            // ordinary bytes
    kAfterCr,         // a CR was delivered; a LF or NUL next belongs to it
    kCommand,         // after IAC
    kOption,          // after IAC WILL/WONT/DO/DONT: the option byte
    kSubnegotiation,  // inside IAC SB ... up to IAC SE
    kSubCommand,      // after IAC inside a subnegotiation
  };

  void Step(uint8_t byte, std::string& data, std::string& replies);
  void OnData(uint8_t byte, std::string& data);
  void OnCommand(uint8_t byte, std::string& data);
  void OnSubCommand(uint8_t byte, std::string& data);

  // A subnegotiation longer than any option's data is a peer that never
  // ends it: it is dropped there, and the bytes after it are data again.
  static constexpr size_t kMaxSubnegotiation = 1024;

  State state_ = State::kData;
  size_t subnegotiation_length_ = 0;
  uint8_t verb_ = 0;
  TelnetOptions options_;
};

// The door's bytes as telnet carries them: every 255 doubled.
std::string TelnetEncode(std::string_view bytes);

}  // namespace knowloft
