// The door-server file (BOARDS.CFG in the game directory), which the sysop
// writes: one board a line, as
//
//   TAG  FORM  ADDRESSES  [SECRET-HASH]
//
// TAG: 1 to 8 letters and digits, the board's name in every player's name
// (compared without regard to case). FORM: how the board's RLogin client
// fills the handshake (below). ADDRESSES: a comma-separated list of
// addresses and networks the board may connect from. SECRET-HASH: for the
// forms with a secret, the board's secret as knowloft-rlogin-session hash
// makes it; never the secret itself. Blank lines and lines from # on are
// ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net_address.h"

namespace knowloft::rlogin {

enum class BoardForm {
  kTagPrefix,   // server-user "[TAG]alias"; no secret: the tag and the address admit
  kSynchronet,  // client-user the secret, server-user the alias
  kStandard,    // client-user the alias, server-user the secret
};

struct Board {
  std::string tag;  // upper case
  BoardForm form = BoardForm::kTagPrefix;
  std::vector<Network> addresses;
  std::string secret_hash;  // empty for kTagPrefix
  bool Allows(const NetAddress& address) const;
};

struct BoardFile {
  std::vector<Board> boards;
  // The first fault found, with its line number; no board is admitted from
  // a file with one.
  std::optional<std::string> fault;
};

constexpr int kLongestTag = 8;

BoardFile ParseBoardFile(std::string_view text);
// Empty text for a form name it does not know.
std::optional<BoardForm> ParseBoardForm(std::string_view name);

}  // namespace knowloft::rlogin
