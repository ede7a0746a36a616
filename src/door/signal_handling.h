// What the door does with the signals it was sent, between its steps:
// SIGTERM (the BBS shuts the node down) and every other signal that would
// end the process (SIGINT, SIGQUIT, SIGUSR1, ...) end the call as a carrier
// loss does, with the drop file written back and the caller's terminal
// given back; SIGHUP is the caller hanging up
// when the caller's end is the door's controlling terminal (the BBS's
// pseudo-terminal on stdio), and otherwise the sysop's console going away
// (a serial line or an inherited terminal cannot send it), after which the
// call goes on headless.
#pragma once

#include "core/door.h"

namespace knowloft {

// Acts on every signal that arrived since the last call. Ends the program
// (throws ProgramEnd) when one ends the call.
void HandlePendingSignals(Door& door);

}  // namespace knowloft
