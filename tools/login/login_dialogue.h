// The telnet caller's login: a name on the first call and a PIN or
// password chosen then, both given again on every call after. The name is
// one that the player file and the bulletins hold as typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "login/caller_pins.h"
#include "platform/serial_port.h"

namespace knowloft::login {

struct LoginSettings {
  bool guests_allowed = false;  // a caller may answer GUEST
  std::string guest_name = "Telnet Guest";
  int input_seconds = 60;  // an answer not finished by then ends the call
};

// Why `name` cannot be a caller's name; none when it can. Printable ASCII
// with single blanks, 1 to 30 characters (the player file's name field),
// and not the guests' name.
std::optional<std::string> NameFault(std::string_view name, std::string_view guest_name);

// The name the caller plays under; none when the caller gave up, hung up,
// was too slow or gave a wrong PIN three times.
std::optional<std::string> RunLogin(SerialPort& port, const CallerPins& pins,
                                    const LoginSettings& settings);

}  // namespace knowloft::login
