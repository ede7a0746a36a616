// Which board a connection comes from and who its caller is, from the
// RLogin opening, the door-server file and the address the connection
// comes from; or why it is refused.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "board_file.h"
#include "handshake.h"
#include "net_address.h"
#include "secret_hash.h"

namespace knowloft::rlogin {

struct Admitted {
  std::string tag;
  std::string alias;
  std::string player_name;  // the caller's name in the drop file: BoardPlayerName
};

struct Refused {
  std::string to_caller;  // one line, no line end
  std::string to_log;     // never holds a secret
  bool failed_log_in;     // counts towards slowing the address down
};

// The player file and the top-ten list keep 30 characters of a name. The
// board's tag follows the alias after an "@" and is never cut: the alias
// is cut to what is left (and of blanks at its end). An alias is one board's
// user, so two boards' same alias are two players, and no alias of one
// board can read as another board's player.
constexpr size_t kLongestPlayerName = 30;
std::string BoardPlayerName(std::string_view alias, std::string_view tag);

// Checks a secret against a board's hash: SecretMatches, or a check that
// first waits for room to run it.
using SecretCheck = std::function<bool(std::string_view secret, const std::string& hash)>;

std::variant<Admitted, Refused> Admit(const BoardFile& boards, const Handshake& opening,
                                      const NetAddress& from,
                                      const SecretCheck& matches = SecretMatches);

}  // namespace knowloft::rlogin
