// The caller's own RLogin connection on an inherited socket, after the
// handshake (the session program has read it and answered). RLogin carries
// the caller's bytes unchanged, except that a client may send its window
// size in-band as 0xFF 0xFF 's' 's' and eight bytes of rows, columns and
// pixels. The door draws 80x25 whatever the window, so it never asks for
// the size, and a size message that comes all the same is taken out of the
// input rather than shown to the game as keys.
#pragma once

#include <string>

#include "serial/fd_port.h"

namespace knowloft {

// Takes the window-size messages out of a stream of RLogin client bytes,
// across reads that cut a message anywhere.
class RloginDecoder {
 public:
  void Decode(std::string_view received, std::string& input);

 private:
  void Take(char byte, std::string& input);

  // The bytes of a message begun but not yet whole (at most 11 of its 12).
  std::string pending_;
};

class RloginPort : public FdPort {
 public:
  explicit RloginPort(int fd) : FdPort(fd) {}

 private:
  void TakeReceived(std::string_view received, std::string& input) override;

  RloginDecoder decoder_;
};

}  // namespace knowloft
