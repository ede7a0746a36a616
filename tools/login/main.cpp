// knowloft-telnet-login: the login of one telnet caller on descriptor 3,
// run by knowloft-telnet-session before the caller takes a node. Prints
// the name the caller plays under and exits 0; exits 1 when the caller
// gave up, hung up or gave a wrong PIN, 2 when it cannot run. The PIN is
// never printed or logged.
#include <sodium.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "login/caller_pins.h"
#include "login/login_dialogue.h"
#include "serial/telnet_port.h"

int main() {
  using namespace knowloft;
  if (sodium_init() < 0) {
    std::cerr << "knowloft-telnet-login: libsodium cannot be started\n";
    return 2;
  }
  const char* guests = std::getenv("KNOWLOFT_GUESTS");
  const char* guest_name = std::getenv("KNOWLOFT_CALLER");
  login::LoginSettings settings;
  settings.guests_allowed = guests && std::string(guests) == "yes";
  if (guest_name && *guest_name) settings.guest_name = guest_name;
  TelnetPort port(3);
  if (!port.Open(kFlowXonXoff | kFlowRtsCts)) {
    std::cerr << "knowloft-telnet-login: descriptor 3 is not the caller's connection\n";
    return 2;
  }
  try {
    std::optional<std::string> name =
        login::RunLogin(port, login::CallerPins(login::kCallerPinsName), settings);
    if (!name) {
      port.Send("Goodbye.\r\n");
      return 1;
    }
    std::cout << *name << "\n";
    return 0;
  } catch (const std::exception& failure) {
    std::cerr << "knowloft-telnet-login: " << failure.what() << "\n";
    port.Send("The door cannot take callers now. Please call again later.\r\n");
    return 2;
  }
}
